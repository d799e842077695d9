// Building the rows of the story palette.
//
// Each row needs the story's first picture, its story file (for the headline and the size text),
// its placed row for its version in the edition and whether it is flown under any version. Asked
// one story at a time that is four statements a row; here each is asked once for all the listed
// stories (in IN lists of up to kCodesPerStatement codes), with the same first rows the one-story
// queries give. Of a story file only its beginning comes, up to the end of the first headline: the
// two columns read no further in a usual file (a day of wire copy is tens of megabytes of files),
// and a file whose beginning does not settle them (PaletteReadEnd) is fetched whole. The working
// story file is left holding the last listed story, as fetching each in turn would leave it.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/lookups.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/palette_sql.h"
#include "plugin/stories/story_file.h"
#include "plugin/stories/story_palette.h"

namespace folio {

namespace {

constexpr size_t kHeadlineBuffer = 150;
constexpr size_t kCodesPerStatement = 500;
// Story codes as the column holds them, whole (a cut code names another story or none).
constexpr int kCodeBuffer = 61;

// A column of the list's row: a tab would start a further column.
std::string Cell(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

struct ListedRow {
  std::string code;
  int32_t version = 0;
  std::string flag;
};

// Story codes compare as the database compares them (without regard to case).
std::string Key(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  return code;
}

struct Lookups {
  std::map<std::string, std::string> pictureScan;                // code -> scan of its first picture
  // (code, version) -> the story file, or as much of its beginning as the columns read
  std::map<std::pair<std::string, int32_t>, std::string> files;
  std::map<std::pair<std::string, int32_t>, std::pair<std::string, int32_t>> placed;  // first placed row
  std::map<std::string, int32_t> flownPage;  // code -> page of its first 'Y' row
};

bool Fetched(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

// The story files of the codes (an IN list), whole, over what `files` held of them.
void ReadWholeFiles(const std::string& list, std::map<std::pair<std::string, int32_t>, std::string>* files) {
  db::Statement s(db::MainConnection(), "C2");
  if (s.Execute(palette_sql::StoryFiles(list)) == db::kSqlError) return;
  std::string code;
  int32_t version = 0;
  s.BindText(1, &code, kCodeBuffer);
  s.Bind(2, &version);
  while (Fetched(s.Fetch())) {
    std::string text;
    s.GetLongText(3, &text);
    (*files)[std::make_pair(Key(code), version)] = std::move(text);
  }
}

void LookUp(const std::vector<std::string>& codes, uint32_t edition, Lookups* out) {
  const std::string list = palette_sql::InList(State().dialect, codes);
  {
    db::Statement s(db::MainConnection(), "C2");
    if (s.Execute(palette_sql::FirstPictures(list)) != db::kSqlError) {
      std::string code, path, scan;
      s.BindText(1, &code, kCodeBuffer);
      s.BindText(2, &path, 500);
      s.BindText(3, &scan, 6);
      while (Fetched(s.Fetch())) out->pictureScan.emplace(Key(code), scan);
    }
  }
  // Story codes of files whose beginning does not settle the columns.
  std::vector<std::string> whole;
  {
    db::Statement s(db::MainConnection(), "C2");
    if (s.Execute(palette_sql::StoryFileHeads(State().dialect, list)) != db::kSqlError) {
      std::string code, length;
      int32_t version = 0;
      s.BindText(1, &code, kCodeBuffer);
      s.Bind(2, &version);
      while (Fetched(s.Fetch())) {
        std::string text;
        s.GetLongText(3, &text);
        s.GetLongText(4, &length);
        if (text.size() < std::strtoull(length.c_str(), nullptr, 10) &&
            story_text::PaletteReadEnd(text, kHeadlineBuffer) == std::string::npos)
          whole.push_back(code);
        out->files.emplace(std::make_pair(Key(code), version), std::move(text));
      }
    }
  }
  if (!whole.empty()) ReadWholeFiles(palette_sql::InList(State().dialect, whole), &out->files);
  {
    db::Statement s(db::MainConnection(), "C2");
    if (s.Execute(palette_sql::PlacedRows(list, std::to_string(edition))) != db::kSqlError) {
      std::string code, flag;
      int32_t version = 0, page = 0;
      s.BindText(1, &code, kCodeBuffer);
      s.Bind(2, &version);
      s.BindText(3, &flag, 51);
      s.Bind(4, &page);
      while (Fetched(s.Fetch())) {
        out->placed.emplace(std::make_pair(Key(code), version), std::make_pair(flag, page));
        if (strcasecmp(flag.c_str(), "Y") == 0) out->flownPage.emplace(Key(code), page);
      }
    }
  }
}

void RefuseCode(const std::string& code) {
  std::vector<std::string>& refused = State().stories.refusedCodes;
  if (std::find(refused.begin(), refused.end(), code) != refused.end()) return;
  refused.push_back(code);
  ShowMessage(("Story code \"" + code.substr(0, code.find('\0')) +
               "\" holds a NUL character: the story is not listed and cannot be flown.")
                  .c_str(),
              "Story Palette");
}

// Logical page numbers, looked up once per page for the whole list.
class PageTexts {
 public:
  explicit PageTexts(uint32_t edition) : edition_(edition) {}
  const std::string& operator()(int32_t page) {
    static const std::string kNone;
    if (page <= 0) return kNone;
    auto it = texts_.find(page);
    if (it == texts_.end())
      it = texts_.emplace(page, std::to_string(db::LogicalPageNumber(edition_, std::to_string(page)))).first;
    return it->second;
  }

 private:
  uint32_t edition_;
  std::map<int32_t, std::string> texts_;
};

}  // namespace

void BuildStoryList(int32_t dialog, uint32_t edition, uint32_t page, bool pageOne) {
  using namespace settings;
  namespace item = dialogs::story_palette;
  const bool showUnscanned = Read(kDatabaseConnectionShowimageunscaned) != "0";
  const bool showSize = Read(kDatabaseConnectionShowsize) == "1";
  StoriesState& stories = State().stories;
  Host().ListClear(dialog, item::kStoryList);
  stories.list.clear();
  stories.selected = -1;

  const PaperDate& date = State().paperDate;
  const std::string lower = date.workDate, upper = date.issueDate;
  std::string text = pageOne
                         ? palette_sql::PageOneList(State().dialect, std::to_string(edition), lower, upper)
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

  std::vector<ListedRow> rows;
  {
    db::Statement s(db::MainConnection(), "C1");
    if (s.Execute(text) != db::kSqlError) {
      std::string file;
      ListedRow row;
      s.BindText(1, &file, 500);
      s.BindText(2, &row.code, kCodeBuffer);
      s.Bind(3, &row.version);
      s.BindText(4, &row.flag, 5);
      while (true) {
        int16_t rc = s.Fetch(false);
        if (rc == db::kSqlNoData) break;
        if (!Fetched(rc)) {
          ShowMessage("Error in Extracting Data From Database", "ReraVeroviridazEdada");
          break;
        }
        // A code holding a NUL would end every statement that names it there: it is not listed.
        if (row.code.find('\0') != std::string::npos) {
          RefuseCode(row.code);
          continue;
        }
        rows.push_back(row);
      }
    }
  }

  Lookups found;
  for (size_t i = 0; i < rows.size(); i += kCodesPerStatement) {
    std::vector<std::string> codes;
    for (size_t j = i; j < rows.size() && j < i + kCodesPerStatement; ++j) codes.push_back(rows[j].code);
    LookUp(codes, edition, &found);
  }

  PageTexts PageText(edition);
  const ListedRow* lastRow = nullptr;
  static const std::string kNoFile;
  for (const ListedRow& row : rows) {
    const std::string key = Key(row.code);
    std::string pictureIcon;
    if (!pageOne) {
      auto picture = found.pictureScan.find(key);
      bool unscanned = picture != found.pictureScan.end() && picture->second == "2";
      if (unscanned && !showUnscanned) continue;
      if (picture != found.pictureScan.end()) pictureIcon = unscanned ? kIconUnscanned : kIconPicture;
    }
    auto file = found.files.find({key, row.version});
    const std::string& storyText = file == found.files.end() ? kNoFile : file->second;
    lastRow = &row;
    std::string headline = Cell(story_text::HeadlineText(storyText, kHeadlineBuffer));

    StoryListEntry entry;
    entry.code = row.code;
    entry.version = row.version;
    entry.path = pageOne ? "c:\\folioset\\Test.sty" : kWorkingStoryFile;
    entry.flag = "N";
    std::string icon, pageColumn;
    auto placed = found.placed.find({key, row.version});
    auto flown = found.flownPage.find(key);
    if (placed != found.placed.end()) {
      entry.flag = placed->second.first;
      entry.listedFlown = strcasecmp(entry.flag.c_str(), "Y") == 0;
      icon = entry.listedFlown ? kIconFlown : pageOne ? kIconHeld : kIconOpen;
      pageColumn = PageText(placed->second.second);
    } else if (flown != found.flownPage.end()) {
      icon = kIconElsewhere;
      entry.listedFlown = true;
      pageColumn = PageText(flown->second);
      stories.flownPage = flown->second;
    } else {
      icon = kIconOpen;
    }
    std::string line = icon + "\t" + pageColumn;
    if (showSize && !pageOne) line += "\t" + Cell(story_text::SizeText(storyText));
    if (!pageOne) line += "\t" + pictureIcon;
    line += "\t" + headline;
    entry.label = headline;
    Host().ListAddRow(dialog, item::kStoryList, line.c_str());
    // The desktop's row of a damaged story is blank: the note says which story and what is wrong.
    const std::string faults = file == found.files.end() ? "no story file"
                                                          : story_text::PaletteFaults(storyText, kHeadlineBuffer);
    if (!faults.empty())
      Host().ListSetRowNote(dialog, item::kStoryList, static_cast<int32_t>(stories.list.size()),
                            (row.code + ": " + faults).c_str());
    stories.list.push_back(entry);
  }
  if (lastRow != nullptr) {
    const std::string key = Key(lastRow->code);
    ReadWholeFiles(palette_sql::InList(State().dialect, {lastRow->code}), &found.files);
    auto file = found.files.find({key, lastRow->version});
    WriteTextFile(kWorkingStoryFile, ToDiskLineEnds(file == found.files.end() ? kNoFile : file->second), "w");
  }
  Host().SetItemText(dialog, item::kCountItem,
                     ("Stories   # " + std::to_string(stories.list.size())).c_str());
}

}  // namespace folio
