/*
 * Builds and runs two lookups against the edition's default page set, the one editionpages row
 * with isdefault='y'. Each lookup has a text builder, which puts numbers in through SqlNumber and
 * Fill, and a runner that executes the text on the main connection under cursor C1 and reads one
 * column.
 */
#include "plugin/db/lookups.h"

#include <cstdlib>

#include "plugin/base/message_box.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio::db {

std::string LogicalPageNumberText(uint32_t editionCode, const std::string& pageId) {
  return Fill(
      "select logicalpageno from layoutpagedummy  where editioncode={E} and pageno={P} and pagecode=(select "
      "pagecode "
      "from editionpages where editioncode={E} and isdefault='y')",
      {{"E", SqlNumber(editionCode)}, {"P", SqlNumber(pageId)}});
}

std::string EditionPageCountText(uint32_t editionCode) {
  return Fill(
      "select noofpages from editionpages a, pagecodes b where a.pagecode=b.pagecode  and a.editioncode={E} "
      "and "
      "a.pagecode=(select pagecode from editionpages where editioncode={E} and isdefault='y')",
      {{"E", SqlNumber(editionCode)}});
}

uint32_t LogicalPageNumber(uint32_t editionCode, const std::string& pageId) {
  // This fallback answer is worked out before any query. SqlNumber keeps only the leading whole
  // number, so "  012a" gives 12.
  const auto pageIdNumber = static_cast<uint32_t>(std::strtol(SqlNumber(pageId).c_str(), nullptr, 10));
  // Before a login there is no database to ask: the page id is the best number there is.
  if (MainConnection() == nullptr) return pageIdNumber;
  uint32_t number = 0;
  int16_t rc = kSqlError;
  {
    // The braces end the statement, freeing its handle, before the result is judged or a message
    // is shown.
    Statement s(MainConnection(), "C1");
    if (s.Execute(LogicalPageNumberText(editionCode, pageId)) != kSqlError) {
      s.Bind(1, &number);
      rc = s.Fetch();
    }
  }
  if (rc == kSqlSuccess || rc == kSqlSuccessWithInfo) return number;
  // A failed lookup was reported already; it still falls back to the page id, not to 0.
  if (rc == kSqlNoData && settings::Read(settings::kDatabaseConnectionReleasexnt) == "N") {
    ShowMessage("Error in Extracting Page No. Set The Page Number Manually.", "ReraVeroviridazEdada");
  }
  return pageIdNumber;
}

uint32_t EditionPageCount(uint32_t editionCode) {
  uint32_t count = 0;
  // The Execute and Fetch results are not checked. count is written only by a successful fetch, so
  // no row or an error leaves it at 0.
  Statement s(MainConnection(), "C1");
  s.Execute(EditionPageCountText(editionCode));
  s.Bind(1, &count);
  s.Fetch();
  return count;
}

}  // namespace folio::db
