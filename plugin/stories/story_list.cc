// Building the rows of the story palette.
#include <strings.h>

#include <string>
#include <vector>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/palette_sql.h"
#include "plugin/stories/story_fetch.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/story_palette.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr size_t kHeadlineBuffer = 150;

struct ListedRow {
  std::string code;
  int32_t version = 0;
  std::string flag;
};

// The picture icon of a story ("" without a picture) and whether it waits for its scan.
std::string PictureIcon(const std::string& code, bool* unscanned) {
  std::string path, scan;
  bool found = false;
  {
    db::Statement s(db::MainConnection(), "C2");
    if (s.Execute(palette_sql::FirstPicture(State().dialect, code)) != db::kSqlError) {
      s.BindText(1, &path, 500);
      s.BindText(2, &scan, 6);
      int16_t rc = s.Fetch();
      found = rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
    }
  }
  *unscanned = found && scan == "2";
  if (!found) return std::string();
  return *unscanned ? kIconUnscanned : kIconPicture;
}

std::string PageText(uint32_t edition, int32_t page) {
  if (page <= 0) return std::string();
  return std::to_string(db::LogicalPageNumber(edition, std::to_string(page)));
}

}  // namespace

void BuildStoryList(int32_t dialog, uint32_t edition, uint32_t page, bool pageOne) {
  using namespace settings;
  const bool showUnscanned = Read(kDatabaseConnectionShowimageunscaned) != "0";
  const bool showSize = Read(kDatabaseConnectionShowsize) == "1";
  StoriesState& stories = State().stories;
  Host().ListClear(dialog, dialogs::story_palette::kStoryList);
  stories.list.clear();
  stories.selected = -1;

  const PaperDate& date = State().paperDate;
  const std::string lower = date.workDate, upper = date.issueDate;
  std::string text = pageOne ? palette_sql::PageOneList(State().dialect, std::to_string(edition), lower, upper)
                             : palette_sql::StoryList(State().dialect, std::to_string(edition),
                                                      std::to_string(page), lower, upper);
  if (text.empty()) return;
  if (pageOne) {
    WriteTextFile("c:\\folioset\\foliosetR2\\mysql.txt", text, "w");
  } else {
    WriteTextFile("c:\\folioset\\foliosetR2\\PaperDate.txt", upper, "w");
    WriteTextFile("c:\\folioset\\foliosetR2\\AdjustedPaperDate.txt", upper, "w");
    WriteTextFile("c:\\folioset\\foliosetR2\\showstysql.txt", text, "w");
  }

  // The rows are read whole before each story is looked at: the look-ups use statements of their own.
  std::vector<ListedRow> rows;
  {
    db::Statement s(db::MainConnection(), "C1");
    if (s.Execute(text) != db::kSqlError) {
      std::string file;
      ListedRow row;
      s.BindText(1, &file, 500);
      s.BindText(2, &row.code, 26);
      s.Bind(3, &row.version);
      s.BindText(4, &row.flag, 5);
      while (true) {
        int16_t rc = s.Fetch(false);
        if (rc == db::kSqlNoData) break;
        if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) {
          ShowMessage("Error in Extracting Data From Database", "ReraVeroviridazEdada");
          break;
        }
        rows.push_back(row);
      }
    }
  }

  for (const ListedRow& row : rows) {
    bool unscanned = false;
    std::string pictureIcon = pageOne ? std::string() : PictureIcon(row.code, &unscanned);
    if (unscanned && !showUnscanned) continue;
    StoryListEntry entry;
    entry.code = row.code;
    entry.version = row.version;
    entry.path = pageOne ? "c:\\folioset\\Test.sty" : kWorkingStoryFile;
    std::string storyText;
    FetchStoryFile(row.code, row.version, &storyText);
    std::string headline = story_text::HeadlineText(storyText, kHeadlineBuffer);
    std::string size = story_text::SizeText(storyText);

    StoryFlag flag = ReadStoryFlag(row.code, row.version);
    std::string icon, pageColumn;
    if (flag.placed && strcasecmp(flag.flag.c_str(), "Y") == 0) {
      icon = kIconFlown;
      pageColumn = PageText(edition, flag.page);
    } else if (flag.placed) {
      icon = pageOne ? kIconHeld : kIconOpen;
      pageColumn = PageText(edition, flag.page);
    } else if (IsStoryFlownInEdition(row.code)) {
      icon = kIconElsewhere;
      pageColumn = PageText(edition, stories.flownPage);
    } else {
      icon = kIconOpen;
    }
    entry.flag = flag.placed ? flag.flag : "N";
    std::string line = icon + "\t" + pageColumn;
    if (showSize && !pageOne) line += "\t" + size;
    if (!pageOne) line += "\t" + pictureIcon;
    line += "\t" + headline;
    entry.label = headline;
    Host().ListAddRow(dialog, dialogs::story_palette::kStoryList, line.c_str());
    stories.list.push_back(entry);
  }
  Host().SetItemText(dialog, dialogs::story_palette::kCountItem, ("Stories   # " + std::to_string(stories.list.size())).c_str());
}

}  // namespace folio
