/*
 * Reads the file text of one story version from storyinfo2 and writes it to the working story file
 * with CR LF line ends.
 */
#include "plugin/stories/story_fetch.h"

#include "plugin/base/shared_routines.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/stories/story_file.h"

namespace folio {

std::string FetchStoryFileText(const DbDialect& d, const std::string& code, int32_t version) {
  return db::Fill("select styfile from storyinfo2 where storycode='{C}' and version='{V}'",
                  {{"C", db::SqlLiteralFor(d, code)}, {"V", db::SqlLiteralFor(d, std::to_string(version))}});
}

bool FetchStoryFile(const std::string& code, int32_t version, std::string* text) {
  std::string file;
  {
    db::Statement s(db::MainConnection(), "C1");
    if (s.Execute(FetchStoryFileText(State().dialect, code, version)) != db::kSqlError) {
      int16_t rc = s.Fetch();
      if (rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo) s.GetLongText(1, &file);
    }
  }
  // A failed query or a missing row leaves file empty, so the working file is still recreated,
  // empty.
  if (text != nullptr) *text = file;
  return WriteTextFile(kWorkingStoryFile, ToDiskLineEnds(file), "w");
}

}  // namespace folio
