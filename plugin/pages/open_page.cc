// The open sequence: page row, paths, first copy of the day, folders, the page file brought up to
// date, the host's open, placeholders, page record, log, continue pages, preview row.
#include "plugin/pages/open_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "newsroom/lib/settings_file.h"
#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/page_grid.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/grid_note.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_placeholders.h"
#include "plugin/pages/page_row.h"
#include "plugin/pages/page_statements.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kOpenImageFolder = "c:\\Folioset\\Pageimages";
constexpr const char* kSwitchImageFolder = "c:\\Pageimages";
constexpr DWORD kFolderPauseMs = 500;

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool FileExists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Minutes from now to the page's release time ("hh:mm"); a release hour before the day boundary
// belongs to the night after the current hour.
int MinutesToRelease(const std::string& releaseTime, const std::string& timeOfDay) {
  int releaseHour = 0, releaseMinute = 0, hour = 0, minute = 0;
  if (std::sscanf(releaseTime.c_str(), "%d:%d", &releaseHour, &releaseMinute) < 1) return 0;
  if (std::sscanf(timeOfDay.c_str(), "%d:%d", &hour, &minute) < 1) return 0;
  if (releaseHour < kDayBoundaryHour && hour > kDayBoundaryHour) releaseHour += 24;
  return (releaseHour - hour) * 60 + (releaseMinute - minute);
}

// The page's own settings file and its library (page switch only). A settings file is read only
// when it exists (a missing one would turn every setting, the database's among them, into its
// default); a name from the database that would leave its folder is ignored.
void ReadPageSettingsAndLibrary(const PageRef& ref, const PageRow& row, const EditionInfo& edition) {
  PluginState& state = State();
  std::string iniName;
  db::FetchOne(db::MainConnection(), "C1",
               page_sql::SettingsFileName(state.dialect, ref.EditionText(), ref.PageText()),
               {{&iniName, 256}});
  const std::string file = PathUnder(newsroom::SettingsFolder(), {iniName});
  if (!file.empty()) {
    if (FileExists(file)) {
      state.settingsFile.path = file;
      settings::ReadStartupSettings();
    }
  }
  state.opened.libraryFile = LibraryFile(settings::Read(settings::kTemplateLocationLibraryPath),
                                         edition.centre, edition.shortName, row.library);
}

// One open of one page: each step a method, in the order they run. Every step reads the page's
// own PageRef (its day is never reloaded) and what the steps before it found.
class PageOpening {
 public:
  PageOpening(const PageRef& ref, const std::string& now, bool isSwitch)
      : ref_(ref), now_(now), isSwitch_(isSwitch), dialect_(State().dialect) {}

  int32_t Run() {
    ReadRows();                                 // 2
    if (!CheckRow() || !MakePaths()) return 0;  // 3-6
    if (!FirstOpenOfTheDay()) return 0;         // 7
    MakeFolders();                              // 8
    BringPageFileUpToDate();                    // 9
    // 10. The host opens the page file (the caller gives the page back when it is not in front).
    if (Host().OpenDocument(paths_.pageFile.c_str()) != 1) return 0;
    GiveHostPageGrid(OpenPageGrid());  // the host snaps to the page's own columns and shows them
    if (isSwitch_) {  // 11.
      ReadEditionRowOnce();
      ReadPageSettingsAndLibrary(ref_, row_, edition_);
    }
    PlaceNumberAndDate();  // 12
    KeepPageState();
    WriteRecord();            // 13
    LogOpen();                // 14
    ReadContinuePages();      // 15
    RecordPagePreview(ref_);  // 16 (the lock was taken before the open)
    TellGridDifference(ref_.EditionText() + "/" + ref_.PageText() + "/" + ref_.WorkDate());
    return 1;
  }

 private:
  // 2. The page row; the switch takes the short name from the edition row.
  void ReadRows() {
    ReadPageRow(ref_, isSwitch_, &row_);
    if (isSwitch_) {
      ReadEditionRowOnce();
      row_.shortName = edition_.shortName;
    }
  }

  void ReadEditionRowOnce() {
    if (!editionRead_) ReadEditionRow(ref_, &edition_);
    editionRead_ = true;
  }

  // 3-5. A page without a template is no page; the flags and release time; the template folder.
  bool CheckRow() {
    if (row_.dummyPath.empty()) {
      ShowMessage("Invalid Page", "Page");
      return false;
    }
    PageOpen& opened = State().opened;
    opened.colourPage = SameNoCase(row_.colourPage, "y");
    opened.continuePage = SameNoCase(row_.continuePage, "y");
    opened.releaseTime = row_.releaseTime;
    opened.gridLeft = settings::ToNumber(row_.left);
    opened.gridRight = settings::ToNumber(row_.right);
    opened.gridTop = settings::ToNumber(row_.top);
    opened.gridWidth = settings::ToNumber(row_.width);
    opened.gridGutter = settings::ToNumber(row_.gutter);
    opened.gridColumns = settings::ToInteger(row_.columns);
    opened.gridBottom = settings::ToNumber(row_.bottom);
    opened.gridHeight = settings::ToNumber(row_.height);
    opened.minutesToRelease = MinutesToRelease(row_.releaseTime, ref_.date.timeOfDay);
    templateFolder_ = settings::Read(settings::kTemplateLocationPath);
    if (templateFolder_ == "?") {
      ShowMessage("Template Location Not Fount in INI File", "Error");
      return false;
    }
    return true;
  }

  // 6. The page's paths; names from the database stay in their folders.
  bool MakePaths() {
    const StartupSettings& startup = State().startup;
    PagePathInputs in;
    in.pageRoot = startup.pageLocation;
    in.serverRoot = startup.pageLocationServer;
    in.templateFolder = templateFolder_;
    in.dummyPath = row_.dummyPath;
    in.shortName = row_.shortName;
    in.importedName = row_.importedName;
    in.page = ref_.PageText();
    in.date = ref_.date;
    in.dateFolder = ref_.DateFolder();
    in.ownFolder = isSwitch_ && settings::Read(settings::kDatabaseConnectionDatefolderinpath) == "Y";
    ownFolder_ = in.ownFolder;
    std::string badName;
    if (!MakePagePaths(in, &paths_, &badName)) {
      // The names are sound and a folder on the way is a link (planted at the day's folder): said
      // as it is, not as a bad name.
      for (const std::string* root : {&in.pageRoot, &in.serverRoot}) {
        const std::string day = IsSafeName(badName) ? PathUnder(*root, {in.dateFolder}) : std::string();
        const DWORD attributes = day.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(day.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
          ShowMessage("The day's folder " + day + " is a link: the page is not opened through it.", "Page");
          return false;
        }
      }
      ShowMessage(UnsafeNameMessage(badName), "Page");
      return false;
    }
    return true;
  }

  // 7. The first open of the day (the switch's only with "AUTOIMPORT"): the page file from its
  // template, and the rows that record it.
  bool FirstOpenOfTheDay() {
    if (isSwitch_ && !State().opened.autoImport) return true;
    const std::string edition = ref_.EditionText(), page = ref_.PageText();
    const PaperDate& date = ref_.date;
    std::string imported;
    if (db::FetchOne(db::MainConnection(), "C1",
                     page_sql::ImportedName(dialect_, edition, page, date.workDate), {{&imported, 200}}) &&
        !imported.empty()) {
      return true;
    }
    Sleep(kFolderPauseMs);
    CreateDirectoryA(paths_.dateFolder.c_str(), nullptr);
    if (ownFolder_) CreateDirectoryA(paths_.pageFolder.c_str(), nullptr);
    if (!FileExists(paths_.pageFile) &&
        !CopyFileA(paths_.templateFile.c_str(), paths_.pageFile.c_str(), TRUE)) {
      ShowMessage("Template not exist or destination file is in use", "Error");
      return false;
    }
    // Import rows are not copied to the audit table.
    db::RunChange(db::MainConnection(), "C1",
                  page_sql::InsertImport(dialect_, edition, page, date.workDate,
                                         State().identity.employeeCode, paths_.pageFileName),
                  false);
    ReadEditionRowOnce();
    if (isSwitch_) {
      db::RunChange(db::MainConnection(), "C1",
                    page_sql::InsertPpiDetails(dialect_, edition, edition_.shortName, edition_.centre,
                                               date.issueDate, page, edition_.pageCode),
                    false);
    }
    db::RunChange(db::MainConnection(), "C1",
                  page_sql::NameDailyPage(dialect_, edition, page, paths_.pageFileName), false);
    // The page row read again would name the file just recorded: it is that name.
    row_.importedName = paths_.pageFileName;
    return true;
  }

  // 8. The further folders.
  void MakeFolders() {
    const std::string cfo = settings::Read(settings::kTemplateLocationCfopath);
    CreateDirectoryA(cfo.c_str(), nullptr);
    CreateDirectoryA(PathUnder(cfo, {ref_.DateFolder()}).c_str(), nullptr);
    Sleep(kFolderPauseMs);
    const std::string images = isSwitch_ ? kSwitchImageFolder : kOpenImageFolder;
    CreateDirectoryA(images.c_str(), nullptr);
    CreateDirectoryA(PathUnder(images, {ref_.DateFolder()}).c_str(), nullptr);
    Sleep(kFolderPauseMs);
    CreateDirectoryA(paths_.dateFolder.c_str(), nullptr);
    CreateDirectoryA(paths_.filesFolder.c_str(), nullptr);
  }

  // 9. The safety copy, then the page file brought up to date (and the lock row stamped).
  void BringPageFileUpToDate() {
    if (!isSwitch_ || settings::Read(settings::kDatabaseConnectionCheckinout) == "N") {
      CopyFileA(
          paths_.pageFile.c_str(),
          PathUnder(paths_.pageFolder, {SafetyCopyName(paths_.pageFileName, ref_.date.timeOfDay)}).c_str(),
          FALSE);
    }
    if (!isSwitch_) {
      if (HasImportedName(row_.importedName)) {
        CopyFileA(paths_.serverFile.c_str(), paths_.pageFile.c_str(), FALSE);
      } else {
        CopyFileA(paths_.templateFile.c_str(), paths_.pageFile.c_str(), TRUE);
      }
      StampPageLock(ref_);
    } else if (PageStatus(ref_) == "N") {
      StampPageLock(ref_);
    } else if (HasImportedName(row_.importedName)) {
      CopyFileA(paths_.serverFile.c_str(), paths_.pageFile.c_str(), FALSE);
    } else {
      CopyFileA(paths_.templateFile.c_str(), paths_.pageFile.c_str(), TRUE);
    }
    // A page imported on another workstation whose file is neither here nor on the server yet
    // starts from its template rather than failing to open.
    if (!FileExists(paths_.pageFile)) CopyFileA(paths_.templateFile.c_str(), paths_.pageFile.c_str(), TRUE);
  }

  // 12. Number and date.
  void PlaceNumberAndDate() {
    State().opened.logicalPageNo = ref_.LogicalText();
    PlacePageDate(ref_.date);
    PlacePageNumber(ref_.LogicalText());
  }

  // The page state of this open.
  void KeepPageState() {
    CurrentPage& current = State().page;
    current.editionCode = ref_.edition;
    current.pageId = ref_.page;
    current.pageFileName = paths_.pageFileName;
    current.issueDate = ref_.IssueDate();
    current.chosenDate = ref_.chosenDate;
    current.dateFolder = ref_.DateFolder();
    State().opened.editionName = ref_.editionName;
    ++State().pages.openPages;
  }

  // 13. The page record (the ad flow's fields are kept).
  void WriteRecord() {
    PageTag tag;
    ReadPageTag(&tag);
    tag.editionCode = ref_.EditionText();
    tag.pageFileName = paths_.pageFileName;
    tag.pageNo = ref_.PageText();
    tag.openedAt = now_;
    tag.issueDate = ref_.IssueDate();
    tag.chosenDate = ref_.chosenDate;
    tag.dateFolder = ref_.DateFolder();
    tag.flags = 0;
    WritePageTag(tag);
  }

  // 14. The open log.
  void LogOpen() {
    const std::string folder =
        PathUnder(settings::Read(settings::kCopyPageSettingsLayoutpagelog), {ref_.DateFolder()});
    if (folder.empty()) return;
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteTextFile(folder + "\\pageopenlog.txt",
                  State().identity.loginName + "\t" + ref_.editionName + "\t" + ref_.PageText() + "\t" +
                      paths_.pageFileName + "\t" + WorkstationDate() + "\t" + WorkstationTime() + "\n",
                  "a");
  }

  // 15. The edition's continue pages.
  void ReadContinuePages() {
    std::vector<std::string>& pages = State().opened.continuePages;
    pages.clear();
    std::string number;
    db::ForEachRow(db::MainConnection(), "C1", page_sql::ContinuePages(dialect_, ref_.EditionText()),
                   {{&number, 11}}, [&] { pages.push_back(number); });
  }

  const PageRef& ref_;
  const std::string now_;
  const bool isSwitch_;
  const DbDialect dialect_;
  PageRow row_;
  EditionInfo edition_;
  bool editionRead_ = false;
  std::string templateFolder_;
  bool ownFolder_ = false;
  PagePaths paths_;
};

}  // namespace

int32_t OpenPage(const PageRef& ref, const std::string& now) { return PageOpening(ref, now, false).Run(); }

int32_t OpenSwitchedPage(const PageRef& ref, const std::string& now) {
  State().opened.autoImport = settings::Read(settings::kDatabaseConnectionAutoimport) == "Y";
  return PageOpening(ref, now, true).Run();
}

// ---- Preview row ------------------------------------------------------------------------------------

void RecordPagePreview(const PageRef& ref) {
  std::string name, path;
  GetDocumentPath(&name, &path);
  std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  std::string previewPath =
      PathUnder(settings::Read(settings::kTemplateLocationServerPageImageFilePath1), {base + ".bmp"});
  const DbDialect d = State().dialect;
  db::OwnConnection connection;
  if (!connection.open()) return;
  std::string code;
  if (!db::FetchOne(connection.handle(), "TC1",
                    page_sql::FindPreview(d, ref.EditionText(), ref.LogicalText(), ref.WorkDate()),
                    {{&code, 11}})) {
    // Preview rows are not copied to the audit table.
    db::RunChange(
        connection.handle(), "TC1",
        page_sql::InsertPreview(d, ref.EditionText(), ref.LogicalText(), previewPath, ref.WorkDate()), false);
  }
}

// ---- The previous issue's page ------------------------------------------------------------------------

int32_t OpenPreviousPage(const PageRef& ref, const std::string& typedDate) {
  PluginState& state = State();
  std::string pageNo, dummyPath, colour, previousDay, previousDayOfMonth;
  db::FetchOne(
      db::MainConnection(), "C1",
      page_sql::PreviousPageRow(state.dialect, ref.EditionText(), ref.PageText(), typedDate),
      {{&pageNo, 5}, {&dummyPath, 500}, {&colour, 5}, {&previousDay, 256}, {&previousDayOfMonth, 5}});
  if (settings::Read(settings::kTemplateLocationPath) == "?") {
    ShowMessage("Template Location Not Fount in INI File", "Error");
    return 0;
  }
  if (previousDay.size() > (state.dialect == DbDialect::kOracle ? 11u : 10u)) {
    previousDay.resize(state.dialect == DbDialect::kOracle ? 11 : 10);
  }
  // The previous page is that day's file; its copy carries the day in its name and is made afresh,
  // so that a copy of another day is never opened for this one.
  const std::string source =
      PreviousPageFile(state.startup.pageLocation, previousDay, ref.editionName, ref.PageText());
  const std::string copy =
      source.empty()
          ? std::string()
          : PathUnder("c:\\", {previousDay + "-" + ref.editionName + "-pg" + ref.PageText() + "-0.lyd"});
  if (source.empty() || copy.empty() || !FileExists(source) ||
      !CopyFileA(source.c_str(), copy.c_str(), FALSE) || Host().OpenDocument(copy.c_str()) != 1) {
    ShowMessage("Error in Opening The Page. TryAgain", "Open Previous Page");
    return 0;
  }
  return 1;
}

}  // namespace folio
