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
//
// Under MariaDB the rows are kept (with the logical page numbers and the last story's file), and a
// refresh lists again only the stories the newsroom's change log names since the last look: a day
// of wire copy is tens of thousands of rows, and a refresh comes after every save and flow. The
// palette's opening lists every row, and so does a refresh an hour after the last whole listing.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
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
#include "win32/windows.h"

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
  std::map<std::string, std::string> pictureScan;  // code -> scan of its first picture
  // (code, version) -> the story file, or as much of its beginning as the columns read
  std::map<std::pair<std::string, int32_t>, std::string> files;
  std::map<std::pair<std::string, int32_t>, std::pair<std::string, int32_t>> placed;  // first placed row
  std::map<std::string, int32_t> flownPage;  // code -> page of its first 'Y' row
};

// Writes a file the listing rewrites at every refresh, unless it already holds the text: a rewrite
// waits for the disk, and a refresh comes after every save and flow.
void WriteUnlessSame(const std::string& path, const std::string& text) {
  std::string there;
  if (ReadTextFile(path, &there) && there == text) return;
  WriteTextFile(path, text, "w");
}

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

// Logical page numbers, looked up once per page (and kept with the palette's rows).
class PageTexts {
 public:
  PageTexts(uint32_t edition, std::map<int32_t, std::string>* texts) : edition_(edition), texts_(*texts) {}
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
  std::map<int32_t, std::string>& texts_;
};

// The rows of a list statement; false when it could not run. A fetch error is told and leaves the
// rows read so far.
bool ReadListedRows(const std::string& text, std::vector<ListedRow>* rows) {
  db::Statement s(db::MainConnection(), "C1");
  if (s.Execute(text) == db::kSqlError) return false;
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
      return false;
    }
    // A code holding a NUL would end every statement that names it there: it is not listed.
    if (row.code.find('\0') != std::string::npos) {
      RefuseCode(row.code);
      continue;
    }
    rows->push_back(row);
  }
  return true;
}

void LookUpAll(const std::vector<ListedRow>& rows, uint32_t edition, Lookups* found) {
  for (size_t i = 0; i < rows.size(); i += kCodesPerStatement) {
    std::vector<std::string> codes;
    for (size_t j = i; j < rows.size() && j < i + kCodesPerStatement; ++j) codes.push_back(rows[j].code);
    LookUp(codes, edition, found);
  }
}

struct ListOptions {
  bool pageOne = false;
  bool showUnscanned = true;
  bool showSize = false;
};

// A listed row as the list control shows it, from what was looked up for it.
KeptStoryRow Compose(const ListedRow& row, const Lookups& found, const ListOptions& options,
                     PageTexts& pageText) {
  static const std::string kNoFile;
  KeptStoryRow out;
  out.code = row.code;
  out.version = row.version;
  out.flag = row.flag;
  const std::string key = Key(row.code);
  std::string pictureIcon;
  if (!options.pageOne) {
    auto picture = found.pictureScan.find(key);
    bool unscanned = picture != found.pictureScan.end() && picture->second == "2";
    if (unscanned && !options.showUnscanned) return out;
    if (picture != found.pictureScan.end()) pictureIcon = unscanned ? kIconUnscanned : kIconPicture;
  }
  out.shown = true;
  auto file = found.files.find({key, row.version});
  const std::string& storyText = file == found.files.end() ? kNoFile : file->second;
  std::string headline = Cell(story_text::HeadlineText(storyText, kHeadlineBuffer));
  // The desktop's row of a damaged story is blank: the note says which story and what is wrong.
  const std::string faults =
      file == found.files.end() ? "no story file" : story_text::PaletteFaults(storyText, kHeadlineBuffer);
  if (!faults.empty()) out.note = row.code + ": " + faults;

  StoryListEntry& entry = out.entry;
  entry.code = row.code;
  entry.version = row.version;
  entry.path = options.pageOne ? "c:\\folioset\\Test.sty" : kWorkingStoryFile;
  entry.flag = "N";
  std::string icon, pageColumn;
  auto placed = found.placed.find({key, row.version});
  auto flown = found.flownPage.find(key);
  if (placed != found.placed.end()) {
    entry.flag = placed->second.first;
    entry.listedFlown = strcasecmp(entry.flag.c_str(), "Y") == 0;
    icon = entry.listedFlown ? kIconFlown : options.pageOne ? kIconHeld : kIconOpen;
    pageColumn = pageText(placed->second.second);
  } else if (flown != found.flownPage.end()) {
    icon = kIconElsewhere;
    entry.listedFlown = true;
    pageColumn = pageText(flown->second);
    out.elsewherePage = flown->second;
  } else {
    icon = kIconOpen;
  }
  std::string line = icon + "\t" + pageColumn;
  if (options.showSize && !options.pageOne) line += "\t" + Cell(story_text::SizeText(storyText));
  if (!options.pageOne) line += "\t" + pictureIcon;
  line += "\t" + headline;
  entry.label = headline;
  out.line = std::move(line);
  return out;
}

// Puts the rows in the list control and the story lists, the last shown story's file in the working
// story file (read unless `lastFile` already holds it) and the count in its item.
void Show(int32_t dialog, const std::vector<KeptStoryRow>& rows, KeptStoryList* last) {
  namespace item = dialogs::story_palette;
  StoriesState& stories = State().stories;
  const KeptStoryRow* lastRow = nullptr;
  for (const KeptStoryRow& row : rows) {
    if (!row.shown) continue;
    lastRow = &row;
    if (row.elsewherePage != 0) stories.flownPage = row.elsewherePage;
    Host().ListAddRow(dialog, item::kStoryList, row.line.c_str());
    if (!row.note.empty())
      Host().ListSetRowNote(dialog, item::kStoryList, static_cast<int32_t>(stories.list.size()), row.note.c_str());
    stories.list.push_back(row.entry);
  }
  if (lastRow != nullptr) {
    if (last->lastFile.empty() || Key(last->lastCode) != Key(lastRow->code) ||
        last->lastVersion != lastRow->version) {
      std::map<std::pair<std::string, int32_t>, std::string> files;
      ReadWholeFiles(palette_sql::InList(State().dialect, {lastRow->code}), &files);
      auto file = files.find({Key(lastRow->code), lastRow->version});
      last->lastCode = lastRow->code;
      last->lastVersion = lastRow->version;
      last->lastFile = file == files.end() ? std::string() : file->second;
    }
    WriteUnlessSame(kWorkingStoryFile, ToDiskLineEnds(last->lastFile));
  }
  Host().SetItemText(dialog, item::kCountItem,
                     ("Stories   # " + std::to_string(stories.list.size())).c_str());
}

bool Succeeded(int16_t rc) { return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo; }

// What a kept list is valid for: the data source, edition, page, options and the day window's bounds
// as the server works them out now. Empty when they cannot be had (no rows are kept then).
std::string KeyOf(uint32_t edition, uint32_t page, const ListOptions& options, const std::string& lower,
                  const std::string& upper, std::string* lowerBound, std::string* upperBound) {
  if (State().dialect != DbDialect::kMySql || options.pageOne) return std::string();
  db::Statement s(db::MainConnection(), "C2");
  if (!Succeeded(s.ExecuteUnreported(palette_sql::DayBounds(std::to_string(edition), lower, upper))))
    return std::string();
  s.BindText(1, lowerBound, 30);
  s.BindText(2, upperBound, 30);
  if (!Succeeded(s.Fetch(false)) || lowerBound->empty() || upperBound->empty()) return std::string();
  return State().startup.dsn + "\n" + std::to_string(edition) + "\n" + std::to_string(page) + "\n" +
         (options.showSize ? "size" : "") + (options.showUnscanned ? "unscanned" : "") + "\n" + *lowerBound +
         "\n" + *upperBound;
}

// The last change and the server's time; false without a change log.
bool LatestChange(std::string* rev, std::string* seenAt) {
  db::Statement s(db::MainConnection(), "C2");
  if (!Succeeded(s.ExecuteUnreported(palette_sql::LatestChange()))) return false;
  s.BindText(1, rev, 21);
  s.BindText(2, seenAt, 20);
  return Succeeded(s.Fetch(false)) && !rev->empty();
}

// The stories changed since the kept list's last look, by their Key, with the new last change;
// false when they cannot be read.
bool ChangedStories(const KeptStoryList& kept, std::set<std::string>* codes, std::string* rev,
                    std::string* seenAt) {
  db::Statement s(db::MainConnection(), "C2");
  if (!Succeeded(s.ExecuteUnreported(palette_sql::ChangesSince(kept.rev, kept.seenAt)))) return false;
  int32_t changed = 0;
  std::string code, latest, at;
  s.Bind(1, &changed);
  s.BindText(2, &code, kCodeBuffer);
  s.BindText(3, &latest, 21);
  s.BindText(4, &at, 20);
  for (int16_t rc = s.Fetch(false); Succeeded(rc); rc = s.Fetch(false)) {
    // A code holding a NUL cannot be named in a statement: the whole listing refuses it.
    if (changed != 0 && code.find('\0') != std::string::npos) return false;
    if (changed != 0) {
      codes->insert(Key(code));
    } else {
      *rev = latest;
      *seenAt = at;
    }
  }
  return State().db.lastReturnCode == db::kSqlNoData && !rev->empty();
}

// More changed stories than this since the last look: the whole list is read again.
constexpr size_t kMostChangedStories = 2000;
// A kept list is listed whole again after an hour: a change committed more than a minute after it
// was written, and a page renumbered, show by then.
constexpr uint32_t kWholeListingEveryMs = 60 * 60 * 1000;
// Rows of the change log deleted at each whole listing.
constexpr size_t kChangesPurgedPerListing = 5000;

// The kept rows with those of the changed stories listed again: the others keep their places, and a
// story listed again goes where the list statement's order (by flag) puts it, after its equals.
bool RefreshKept(uint32_t edition, uint32_t page, const ListOptions& options, const std::string& lowerBound,
                 const std::string& upperBound, KeptStoryList* kept) {
  std::set<std::string> changed;
  std::string rev, seenAt;
  if (!ChangedStories(*kept, &changed, &rev, &seenAt) || changed.size() > kMostChangedStories) return false;
  if (!changed.empty()) {
    // Stories new to the page are named by the log as their codes are written there.
    std::vector<ListedRow> fresh;
    std::vector<std::string> asked(changed.begin(), changed.end());
    for (size_t i = 0; i < asked.size(); i += kCodesPerStatement) {
      std::vector<std::string> part(asked.begin() + i,
                                    asked.begin() + std::min(asked.size(), i + kCodesPerStatement));
      if (!ReadListedRows(palette_sql::StoryListOf(std::to_string(edition), std::to_string(page), lowerBound,
                                                   upperBound, palette_sql::InList(DbDialect::kMySql, part)),
                          &fresh))
        return false;
    }
    Lookups found;
    LookUpAll(fresh, edition, &found);
    PageTexts pageText(edition, &kept->pageTexts);
    std::vector<KeptStoryRow> rows;
    rows.reserve(kept->rows.size() + fresh.size());
    for (KeptStoryRow& row : kept->rows)
      if (changed.count(Key(row.code)) == 0) rows.push_back(std::move(row));
    for (const ListedRow& listed : fresh) {
      KeptStoryRow row = Compose(listed, found, options, pageText);
      auto at =
          std::upper_bound(rows.begin(), rows.end(), row, [](const KeptStoryRow& a, const KeptStoryRow& b) {
            return strcasecmp(a.flag.c_str(), b.flag.c_str()) < 0;
          });
      rows.insert(at, std::move(row));
    }
    kept->rows = std::move(rows);
    if (changed.count(Key(kept->lastCode)) != 0) kept->lastFile.clear();
  }
  kept->rev = rev;
  kept->seenAt = seenAt;
  return true;
}

void ListStories(int32_t dialog, uint32_t edition, uint32_t page, bool pageOne, bool refresh) {
  using namespace settings;
  namespace item = dialogs::story_palette;
  ListOptions options;
  options.pageOne = pageOne;
  options.showUnscanned = Read(kDatabaseConnectionShowimageunscaned) != "0";
  options.showSize = Read(kDatabaseConnectionShowsize) == "1";
  StoriesState& stories = State().stories;
  KeptStoryList& kept = stories.kept;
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
    WriteUnlessSame("c:\\folioset\\foliosetR2\\mysql.txt", text);
  } else {
    WriteUnlessSame("c:\\folioset\\foliosetR2\\PaperDate.txt", upper);
    WriteUnlessSame("c:\\folioset\\foliosetR2\\AdjustedPaperDate.txt", upper);
    WriteUnlessSame("c:\\folioset\\foliosetR2\\showstysql.txt", text);
  }

  std::string lowerBound, upperBound;
  const std::string key = KeyOf(edition, page, options, lower, upper, &lowerBound, &upperBound);
  if (refresh && !key.empty() && key == kept.key && GetTickCount() - kept.listedAt < kWholeListingEveryMs &&
      RefreshKept(edition, page, options, lowerBound, upperBound, &kept)) {
    Show(dialog, kept.rows, &kept);
    return;
  }

  // Every row: the last change is noted first, so that one made while the rows are read is read
  // again at the next refresh.
  KeptStoryList fresh;
  fresh.listedAt = GetTickCount();
  const bool keep = !key.empty() && LatestChange(&fresh.rev, &fresh.seenAt);
  if (keep) {
    db::Statement purge(db::MainConnection(), "C2");
    purge.ExecuteUnreported(palette_sql::PurgeChanges(kChangesPurgedPerListing));
  }
  std::vector<ListedRow> rows;
  const bool read = ReadListedRows(text, &rows);
  Lookups found;
  LookUpAll(rows, edition, &found);
  PageTexts pageText(edition, &fresh.pageTexts);
  fresh.rows.reserve(rows.size());
  for (const ListedRow& row : rows) fresh.rows.push_back(Compose(row, found, options, pageText));
  Show(dialog, fresh.rows, &fresh);
  if (keep && read) fresh.key = key;
  // The page-1 list keeps nothing and leaves the palette's rows alone.
  if (!pageOne) kept = std::move(fresh);
}

}  // namespace

void BuildStoryList(int32_t dialog, uint32_t edition, uint32_t page, bool pageOne) {
  ListStories(dialog, edition, page, pageOne, false);
}

void RefreshStoryList(int32_t dialog, uint32_t edition, uint32_t page) {
  ListStories(dialog, edition, page, false, true);
}

}  // namespace folio
