// The open sequence: page row, paths, first copy of the day, folders, the page file brought up to
// date, the host's open, placeholders, page record, log, continue pages, preview row.
#include "plugin/pages/open_page.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/control.h"
#include "plugin/base/binding.h"
#include "plugin/base/shared_routines.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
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
  struct stat st {};
  return ::stat(platform::MapPath(windowsPath).c_str(), &st) == 0;
}

void Message(const std::string& text, const char* title) {
  MessageBoxA(platform::MainWindow(), text.c_str(), title, MB_OK);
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
  if (IsSafeName(iniName)) {
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, sizeof system);
    std::string file = std::string(system) + "\\LayoutINI\\" + iniName;
    if (FileExists(file)) {
      state.core.settingsFilePath = file;
      settings::ReadStartupSettings();
    }
  }
  state.opened.libraryFile = LibraryFile(settings::Read(settings::kTemplateLocationLibraryPath),
                                         edition.centre, edition.shortName, row.library);
}

int32_t OpenSequence(const PageRef& ref, const std::string& now, bool isSwitch) {
  PluginState& state = State();
  PageOpen& opened = state.opened;
  const DbDialect dialect = state.dialect;
  const PaperDate& date = ref.date;  // the page's own day: nothing below reloads it
  const std::string edition = ref.EditionText(), page = ref.PageText();

  // 2. The page row (the switch takes the short name from the edition row).
  PageRow row;
  ReadPageRow(ref, isSwitch, &row);
  EditionInfo editionRow;
  bool editionRead = false;
  auto readEditionRow = [&] {
    if (!editionRead) ReadEditionRow(ref, &editionRow);
    editionRead = true;
  };
  if (isSwitch) {
    readEditionRow();
    row.shortName = editionRow.shortName;
  }
  // 3.
  if (row.dummyPath.empty()) {
    Message("Invalid Page", "Page");
    return 0;
  }
  // 4.
  opened.colourPage = SameNoCase(row.colourPage, "y");
  opened.continuePage = SameNoCase(row.continuePage, "y");
  opened.releaseTime = row.releaseTime;
  opened.minutesToRelease = MinutesToRelease(row.releaseTime, date.timeOfDay);
  // 5.
  const std::string templateFolder = settings::Read(settings::kTemplateLocationPath);
  if (templateFolder == "?") {
    Message("Template Location Not Fount in INI File", "Error");
    return 0;
  }
  // 6. The page's paths; names from the database stay in their folders.
  PagePathInputs in;
  in.pageRoot = state.startup.pageLocation;
  in.serverRoot = state.startup.pageLocationServer;
  in.templateFolder = templateFolder;
  in.dummyPath = row.dummyPath;
  in.shortName = row.shortName;
  in.importedName = row.importedName;
  in.page = page;
  in.date = date;
  in.dateFolder = ref.DateFolder();
  in.ownFolder = isSwitch && settings::Read(settings::kDatabaseConnectionDatefolderinpath) == "Y";
  PagePaths paths;
  std::string badName;
  if (!MakePagePaths(in, &paths, &badName)) {
    Message(UnsafeNameMessage(badName), "Page");
    return 0;
  }
  // 7. The first open of the day.
  if (!isSwitch || opened.autoImport) {
    std::string imported;
    bool hasName =
        db::FetchOne(db::MainConnection(), "C1",
                     page_sql::ImportedName(dialect, edition, page, date.workDate), {{&imported, 200}}) &&
        !imported.empty();
    if (!hasName) {
      Sleep(kFolderPauseMs);
      CreateDirectoryA(paths.dateFolder.c_str(), nullptr);
      if (in.ownFolder) CreateDirectoryA(paths.pageFolder.c_str(), nullptr);
      if (!FileExists(paths.pageFile) &&
          !CopyFileA(paths.templateFile.c_str(), paths.pageFile.c_str(), TRUE)) {
        Message("Template not exist or destination file is in use", "Error");
        return 0;
      }
      // Import rows are not copied to the audit table.
      db::RunChange(db::MainConnection(), "C1",
                    page_sql::InsertImport(dialect, edition, page, date.workDate, state.identity.employeeCode,
                                           paths.pageFileName),
                    false);
      readEditionRow();
      if (isSwitch) {
        db::RunChange(db::MainConnection(), "C1",
                      page_sql::InsertPpiDetails(dialect, edition, editionRow.shortName, editionRow.centre,
                                                 date.issueDate, page, editionRow.pageCode),
                      false);
      }
      db::RunChange(db::MainConnection(), "C1",
                    page_sql::NameDailyPage(dialect, edition, page, paths.pageFileName), false);
      // The page row read again would name the file just recorded: it is that name.
      row.importedName = paths.pageFileName;
    }
  }
  // 8. The further folders.
  const std::string cfo = settings::Read(settings::kTemplateLocationCfopath);
  CreateDirectoryA(cfo.c_str(), nullptr);
  CreateDirectoryA((cfo + "\\" + ref.DateFolder()).c_str(), nullptr);
  Sleep(kFolderPauseMs);
  const std::string images = isSwitch ? kSwitchImageFolder : kOpenImageFolder;
  CreateDirectoryA(images.c_str(), nullptr);
  CreateDirectoryA((images + "\\" + ref.DateFolder()).c_str(), nullptr);
  Sleep(kFolderPauseMs);
  CreateDirectoryA(paths.dateFolder.c_str(), nullptr);
  CreateDirectoryA(paths.filesFolder.c_str(), nullptr);

  // 9. The safety copy, then the page file brought up to date.
  if (!isSwitch || settings::Read(settings::kDatabaseConnectionCheckinout) == "N") {
    CopyFileA(paths.pageFile.c_str(),
              (paths.pageFolder + "\\" + SafetyCopyName(paths.pageFileName, date.timeOfDay)).c_str(), FALSE);
  }
  if (!isSwitch) {
    if (HasImportedName(row.importedName)) {
      CopyFileA(paths.serverFile.c_str(), paths.pageFile.c_str(), FALSE);
    } else {
      CopyFileA(paths.templateFile.c_str(), paths.pageFile.c_str(), TRUE);
    }
    StampPageLock(ref);
  } else if (PageStatus(ref) == "N") {
    StampPageLock(ref);
  } else if (HasImportedName(row.importedName)) {
    CopyFileA(paths.serverFile.c_str(), paths.pageFile.c_str(), FALSE);
  } else {
    CopyFileA(paths.templateFile.c_str(), paths.pageFile.c_str(), TRUE);
  }
  // A page imported on another workstation whose file is neither here nor on the server yet starts
  // from its template rather than failing to open.
  if (!FileExists(paths.pageFile)) CopyFileA(paths.templateFile.c_str(), paths.pageFile.c_str(), TRUE);

  // 10. The host opens the page file (the caller gives the page back when it is not in front).
  if (Host().OpenDocument(paths.pageFile.c_str()) != 1) return 0;

  // 11.
  if (isSwitch) {
    readEditionRow();
    ReadPageSettingsAndLibrary(ref, row, editionRow);
  }

  // 12. Number and date.
  opened.logicalPageNo = ref.LogicalText();
  PlacePageDate(date);
  PlacePageNumber(opened.logicalPageNo);

  // The page state of this open.
  CurrentPage& current = state.page;
  current.editionCode = ref.edition;
  current.pageId = ref.page;
  current.pageFileName = paths.pageFileName;
  current.issueDate = date.issueDate;
  current.chosenDate = ref.chosenDate;
  current.dateFolder = ref.DateFolder();
  opened.editionName = ref.editionName;
  ++state.flags.openPages;

  // 13. The page record (the ad flow's fields are kept).
  PageTag tag;
  ReadPageTag(&tag);
  tag.editionCode = edition;
  tag.pageFileName = paths.pageFileName;
  tag.pageNo = page;
  tag.openedAt = now;
  tag.issueDate = date.issueDate;
  tag.chosenDate = ref.chosenDate;
  tag.dateFolder = ref.DateFolder();
  tag.flags = 0;
  WritePageTag(tag);

  // 14. The open log.
  const std::string logFolder =
      settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\" + ref.DateFolder();
  CreateDirectoryA(logFolder.c_str(), nullptr);
  WriteTextFile(logFolder + "\\pageopenlog.txt",
                state.identity.loginName + "\t" + ref.editionName + "\t" + page + "\t" + paths.pageFileName +
                    "\t" + WorkstationDate() + "\t" + WorkstationTime() + "\n",
                "a");

  // 15. The edition's continue pages.
  opened.continuePages.clear();
  std::string number;
  db::ForEachRow(db::MainConnection(), "C1", page_sql::ContinuePages(dialect, edition), {{&number, 11}},
                 [&] { opened.continuePages.push_back(number); });

  // 16. The preview row (the lock was taken before the open).
  RecordPagePreview(ref);
  return 1;
}

}  // namespace

int32_t OpenPage(const PageRef& ref, const std::string& now) { return OpenSequence(ref, now, false); }

int32_t OpenSwitchedPage(const PageRef& ref, const std::string& now) {
  State().opened.autoImport = settings::Read(settings::kDatabaseConnectionAutoimport) == "Y";
  return OpenSequence(ref, now, true);
}

// ---- Preview row ------------------------------------------------------------------------------------

void RecordPagePreview(const PageRef& ref) {
  std::string name, path;
  GetDocumentPath(&name, &path);
  std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  std::string previewPath =
      settings::Read(settings::kTemplateLocationServerPageImageFilePath1) + "\\" + base + ".bmp";
  const DbDialect d = State().dialect;
  DbConnection connection;
  if (!db::OpenConnection(&connection)) return;
  std::string code;
  if (!db::FetchOne(connection.connection, "TC1",
                    page_sql::FindPreview(d, ref.EditionText(), ref.LogicalText(), ref.WorkDate()),
                    {{&code, 11}})) {
    // Preview rows are not copied to the audit table.
    db::RunChange(
        connection.connection, "TC1",
        page_sql::InsertPreview(d, ref.EditionText(), ref.LogicalText(), previewPath, ref.WorkDate()), false);
  }
  db::CloseConnection(&connection);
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
    Message("Template Location Not Fount in INI File", "Error");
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
      source.empty() ? std::string()
                     : "c:\\" + previousDay + "-" + ref.editionName + "-pg" + ref.PageText() + "-0.lyd";
  if (source.empty() || !FileExists(source) || !CopyFileA(source.c_str(), copy.c_str(), FALSE) ||
      Host().OpenDocument(copy.c_str()) != 1) {
    Message("Error in Opening The Page. TryAgain", "Open Previous Page");
    return 0;
  }
  return 1;
}

}  // namespace folio
