#include "plugin/pages/open_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_tag.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kOpenTraceFile = "C:\\folioset\\layoutentry.txt";
constexpr const char* kSwitchTraceFile = "C:\\folioset\\foliosetR2\\layoutentry.txt";
constexpr const char* kOpenImageFolder = "c:\\Folioset\\Pageimages";
constexpr const char* kSwitchImageFolder = "c:\\Pageimages";
constexpr const char* kNoImportedName = "kel";
constexpr DWORD kFolderPauseMs = 500;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

std::string IsoDate(int year, int month, int day) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

int FindNoCase(const std::string& text, const std::string& pattern) {
  std::string lower = text, lowerPattern = pattern;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : lowerPattern) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return FindText(lower, lowerPattern);
}

bool FileExists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Runs a query on the main connection and fetches one row of text columns. False without a row.
bool QueryRow(const std::string& text, std::vector<std::pair<std::string*, int>> columns) {
  db::Statement statement(db::MainConnection(), "C1");
  int16_t rc = statement.Execute(text);
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
  int column = 1;
  for (const auto& [target, size] : columns) statement.BindText(column++, target, size);
  rc = statement.Fetch();
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
}

void RunChange(const std::string& text) {
  db::Statement statement(db::MainConnection(), "C1");
  statement.Execute(text);
}

// The page statement's row (buffer sizes with the terminating zero).
struct PageRow {
  std::string dummyPath, height, width, gutter, columns, left, right, top, bottom;
  std::string releaseTime, colourPage, continuePage, library, pageNo, dailyName, shortName, importedName;
};

bool ReadPageRow(const std::string& text, bool withEdition, PageRow* row) {
  *row = PageRow();
  std::vector<std::pair<std::string*, int>> columns = {
      {&row->dummyPath, 500}, {&row->height, 50},      {&row->width, 50},     {&row->gutter, 50},
      {&row->columns, 50},    {&row->left, 50},        {&row->right, 50},     {&row->top, 50},
      {&row->bottom, 50},     {&row->releaseTime, 50}, {&row->colourPage, 5}, {&row->continuePage, 5},
      {&row->library, 100},   {&row->pageNo, 10},      {&row->dailyName, 50}};
  if (withEdition) columns.push_back({&row->shortName, 10});
  columns.push_back({&row->importedName, 200});
  return QueryRow(text, columns);
}

bool HasImportedName(const std::string& name) { return !name.empty() && name != kNoImportedName; }

// Minutes from now to the page's release time ("hh:mm"); a release hour before the day boundary
// belongs to the night after the current hour.
int MinutesToRelease(const std::string& releaseTime, const std::string& timeOfDay) {
  int releaseHour = 0, releaseMinute = 0, hour = 0, minute = 0;
  if (std::sscanf(releaseTime.c_str(), "%d:%d", &releaseHour, &releaseMinute) < 1) return 0;
  if (std::sscanf(timeOfDay.c_str(), "%d:%d", &hour, &minute) < 1) return 0;
  if (releaseHour < kDayBoundaryHour && hour > kDayBoundaryHour) releaseHour += 24;
  return (releaseHour - hour) * 60 + (releaseMinute - minute);
}

int32_t OpenPageCommon(const std::string& page, const std::string& pageTitle, bool isSwitch);

}  // namespace

// ---- Pure parts ------------------------------------------------------------------------------------

bool ChosenDate(int day, int month, int year, bool evening, ChosenDates* out) {
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year) || year < 1) return false;
  out->workDate = IsoDate(year, month, day);
  if (evening) {
    out->issueDate = out->workDate;
    return true;
  }
  int nextDay = day + 1, nextMonth = month, nextYear = year;
  if (nextDay > DaysInMonth(month, year)) {
    nextDay = 1;
    if (++nextMonth > 12) {
      nextMonth = 1;
      ++nextYear;
    }
  }
  out->issueDate = IsoDate(nextYear, nextMonth, nextDay);
  return true;
}

int PageDayNumber(const DbDialect& dialect, const std::string& issueWeekday) {
  int weekday = settings::ToInteger(issueWeekday);
  return dialect.mySql ? weekday : weekday - 1;
}

std::string PageFileName(const PaperDate& date, const std::string& shortName, const std::string& page,
                         const std::string& importedName) {
  if (HasImportedName(importedName)) return importedName;
  std::string number = page;
  if (settings::ToInteger(page) < 10 && page.size() < 2) number = "0" + page;
  return date.issueDay + date.issueMonth + date.issueYear + "-" + shortName + "-" + number + ".lyd";
}

std::string SafetyCopyName(const std::string& pageFileName, const std::string& timeOfDay) {
  std::string base = pageFileName;
  if (base.size() > 4 && SameNoCase(base.substr(base.size() - 4), ".lyd")) base.resize(base.size() - 4);
  return base + "-100" + ReplaceAll(timeOfDay, ":", "-") + ".lyd";
}

std::string PageStatementText(const DbDialect& dialect, const std::string& edition, const std::string& page,
                              const std::string& workDate, int pageDay, bool withEdition) {
  // The SQL Server and MySQL texts differ in the null function only; Oracle has the same 17 columns
  // with its own.
  const char* nullFunction = dialect.sqlServer ? "isnull(" : dialect.oracle ? "nvl(" : "ifnull(";
  if (!dialect.sqlServer && !dialect.oracle && !dialect.mySql) return std::string();
  const std::string e = db::SqlNumber(edition), p = db::SqlNumber(page);
  std::string text =
      "select c.dummypath, a.pageheight, a.pagewidth, a.gutterwidth, a.numcols, a.leftmargin, a.rightmargin, "
      "a.topmargin, a.bottommargin,a.pagereleasetime,a.colorpage,a.continuepage, a.libraryname,a.pageno,"
      "c.pagename,";
  if (withEdition) text += "d.edshortname,";
  text += std::string(nullFunction) +
          "(select pagename from pageimporttable where pageimporttable.editioncode=a.editioncode and "
          "pageimporttable.pageno=c.pageno and sdate='" +
          db::SqlLiteralFor(dialect, workDate) +
          "'),'kel') from layoutpagedummy a, editionpages b,layoutdailypagedummy c";
  if (withEdition) text += ",editions d";
  text += " where a.editioncode=" + e +
          " and b.editioncode=a.editioncode and a.editioncode=c.editioncode and b.editioncode=c.editioncode";
  if (withEdition) {
    text +=
        " and a.editioncode=d.editioncode and b.editioncode=d.editioncode and c.editioncode=d.editioncode";
  }
  text +=
      " and b.isdefault='y' and a.pagecode=b.pagecode and a.pagecode=c.pagecode and b.pagecode=c.pagecode "
      "and a.pageno=" +
      p + " and c.pageno=" + p + " and c.pageday=" + std::to_string(pageDay);
  return text;
}

LongDate MakeLongDate(const DbDialect& dialect, const PaperDate& date) {
  static const settings::SettingKey* const kDays[] = {
      &settings::kDaySunday,   &settings::kDayMonday, &settings::kDayTuesday, &settings::kDayWednesday,
      &settings::kDayThursday, &settings::kDayFriday, &settings::kDaySaturday};
  static const settings::SettingKey* const kMonths[] = {
      &settings::kMonthJanuary, &settings::kMonthFebruary, &settings::kMonthMarch,
      &settings::kMonthApril,   &settings::kMonthMay,      &settings::kMonthJune,
      &settings::kMonthJuly,    &settings::kMonthAugust,   &settings::kMonthSeptember,
      &settings::kMonthOctober, &settings::kMonthNovember, &settings::kMonthDecember};
  LongDate d;
  int weekday = PageDayNumber(dialect, date.issueWeekday);
  if (weekday >= 0 && weekday < 7) d.weekday = settings::Read(*kDays[weekday]);
  // The digit table keeps digits; anything else is dropped.
  auto digits = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c >= '0' && c <= '9') out += c;
    }
    return out;
  };
  d.day = digits(date.issueDay);
  if (d.day.size() > 1 && d.day[0] == '0') d.day.erase(0, 1);
  int month = settings::ToInteger(date.issueMonth);
  if (month >= 1 && month <= 12) d.month = settings::Read(*kMonths[month - 1]) + " ";
  d.comma = ", ";
  d.year = digits(date.issueYear);
  return d;
}

// ---- Placeholders ------------------------------------------------------------------------------------

namespace {

std::vector<BoxHandle> TextBoxes() {
  std::vector<BoxHandle> boxes;
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) continue;
    bool text = record->content == kContentText;
    Host().ReleaseBoxRecord(record, 0);
    if (text) boxes.push_back(box);
  }
  return boxes;
}

// The box's whole text; false when it cannot be read.
bool BoxText(BoxHandle box, std::string* text) {
  int32_t length = Host().GetTextLength(box);
  if (length < 0) return false;
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  Host().GetText(box, 0, length, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(length));
  *text = buffer;
  return true;
}

// Replaces [start, start + length) of a box's text by runs, each in its own font and size (empty
// font or size 0: as inserted).
struct Run {
  std::string text;
  std::string font;
  double size;
};
void ReplaceWithRuns(BoxHandle box, int32_t start, int32_t length, const std::vector<Run>& runs) {
  std::string whole;
  for (const Run& r : runs) whole += r.text;
  Host().SetTextSelection(box, start, start + length);
  Host().InsertText(box, whole.c_str());
  int32_t at = start;
  for (const Run& r : runs) {
    int32_t end = at + static_cast<int32_t>(r.text.size());
    if (end > at) {
      Host().SetTextSelection(box, at, end);
      if (!r.font.empty()) Host().SetTextFont(box, r.font.c_str());
      if (r.size > 0) Host().SetTextAttribute(box, kAttrSize, r.size);
    }
    at = end;
  }
  Host().SetTextSelection(box, at, at);
}

}  // namespace

void PlacePageNumber(const std::string& number) {
  for (BoxHandle box : TextBoxes()) {
    std::string text;
    if (!BoxText(box, &text)) {
      ShowMessage("Insufficient Memory Available, PageNo Can Not Be Set. Please Set it Manually.", "Message");
      continue;
    }
    if (!SameNoCase(text, "pp")) continue;
    ReplaceWithRuns(box, 0, static_cast<int32_t>(text.size()), {{number, "", 0}});
    WriteBoxTag(box, kScopeContent, element::kPageNumberBox, "", 0);
  }
}

void PlacePageDate() {
  LongDate date = MakeLongDate(State().dialect, State().paperDate);
  const std::string font = settings::Read(settings::kDateFontFontName);
  const std::string font1 = settings::Read(settings::kDateFontFontName1);
  const double size = settings::ToNumber(settings::Read(settings::kDateFontFontSize));
  const double size1 = settings::ToNumber(settings::Read(settings::kDateFontFontSize1));
  for (BoxHandle box : TextBoxes()) {
    std::string text;
    if (!BoxText(box, &text)) {
      ShowMessage("Insufficient Memory Available, Date Can Not Be Set. Please Set it Manually.", "Message");
      continue;
    }
    int at = FindNoCase(text, "dd/mm/yyyy");
    if (at >= 0) {
      ReplaceWithRuns(box, at, 10,
                      {{date.weekday, font1, 0},
                       {date.day, font, size},
                       {date.month, font, size},
                       {date.comma, font1, size1},
                       {date.year, font, size}});
      if (!BoxText(box, &text)) continue;
    }
    at = FindNoCase(text, "mm/yyyy");
    if (at >= 0) {
      ReplaceWithRuns(box, at, 7,
                      {{date.month, font, size}, {date.comma, font1, size1}, {date.year, font, size}});
    }
  }
}

// ---- Preview row ------------------------------------------------------------------------------------

void RecordPagePreview(uint32_t edition, const std::string& page) {
  LoadPaperDate();
  LoadPageState();
  std::string name, path;
  GetDocumentPath(&name, &path);
  std::string base = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
  std::string previewPath =
      settings::Read(settings::kTemplateLocationServerPageImageFilePath1) + "\\" + base + ".bmp";
  uint32_t logical = db::LogicalPageNumber(edition, page);
  const std::string e = std::to_string(edition), l = std::to_string(logical);
  const std::string workDate = db::SqlLiteral(State().paperDate.workDate);
  DbConnection connection;
  if (!db::OpenConnection(&connection)) return;
  bool found = false;
  {
    db::Statement find(connection.connection, "TC1");
    if (find.Execute("Select EditionCode From pagepreview Where EditionCode=" + e + " and PageNo=" + l +
                     " and previewdate = '" + workDate + "'") >= 0) {
      std::string code;
      find.BindText(1, &code, 11);
      int16_t rc = find.Fetch();
      found = rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
    }
  }
  if (!found) {
    // Preview rows are not copied to the audit table.
    db::Statement insert(connection.connection, "TC1");
    insert.Execute("Insert into pagepreview(Editioncode,PageNo,previewimagepath,previewdate) Values(" + e +
                   "," + l + ",'" + db::SqlLiteral(previewPath) + "','" + workDate + "')");
  }
  db::CloseConnection(&connection);
}

// ---- Opening ---------------------------------------------------------------------------------------

namespace {

int32_t OpenPageCommon(const std::string& page, const std::string& pageTitle, bool isSwitch) {
  PluginState& state = State();
  PageOpen& opened = state.opened;
  const DbDialect& dialect = state.dialect;
  const std::string edition = opened.dialogEditionCode;
  const uint32_t editionCode = static_cast<uint32_t>(settings::ToInteger(edition));
  (void)pageTitle;

  // 1. The paper date: for the chosen date, or now.
  if (opened.dateChosen && !opened.chosenIssueDate.empty()) {
    LoadPaperDateFor(opened.chosenIssueDate);
  } else {
    LoadPaperDate();
  }
  const PaperDate& date = state.paperDate;
  const std::string dateFolder = opened.dateChosen ? opened.chosenWorkDate : date.workDate;
  const int pageDay = PageDayNumber(dialect, date.issueWeekday);

  // 2. The page statement.
  std::string text = PageStatementText(dialect, edition, page, date.workDate, pageDay, !isSwitch);
  WriteTextFile(isSwitch ? kSwitchTraceFile : kOpenTraceFile, text, "w");
  PageRow row;
  ReadPageRow(text, !isSwitch, &row);
  if (isSwitch) {
    std::string censhname, pageCode;
    QueryRow("select edshortname,defaultpagecode,censhname from editions where editioncode='" +
                 db::SqlLiteral(edition) + "'",
             {{&row.shortName, 10}, {&pageCode, 50}, {&censhname, 50}});
  }
  // 3.
  if (row.dummyPath.empty()) {
    ShowMessage("Invalid Page", "Page");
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
    ShowMessage("Template Location Not Fount in INI File", "Error");
    return 0;
  }
  const std::string templateFile = templateFolder + "\\" + row.dummyPath + ".lyd";
  // 6.
  std::string pageFileName = PageFileName(date, row.shortName, page, row.importedName);
  const std::string& pageRoot = state.startup.pageLocation;  // ends in "\"
  const bool inOwnFolder = isSwitch && settings::Read(settings::kDatabaseConnectionDatefolderinpath) == "Y";
  auto localFolder = [&]() {
    std::string folder = pageRoot + dateFolder;
    if (inOwnFolder) folder += "\\" + pageFileName.substr(0, pageFileName.size() - 4);
    return folder;
  };
  // 7. The first open of the day.
  if (!isSwitch || opened.autoImport) {
    std::string imported;
    bool hasName = QueryRow("select pagename from pageimporttable where Editioncode='" +
                                db::SqlLiteral(edition) + "'and PageNo='" + db::SqlLiteral(page) +
                                "' and sdate = '" + db::SqlLiteral(date.workDate) + "'",
                            {{&imported, 200}}) &&
                   !imported.empty();
    if (!hasName) {
      Sleep(kFolderPauseMs);
      CreateDirectoryA((pageRoot + dateFolder).c_str(), nullptr);
      if (inOwnFolder) CreateDirectoryA(localFolder().c_str(), nullptr);
      const std::string pageFile = localFolder() + "\\" + pageFileName;
      bool present = FileExists(pageFile);
      if (!present && !CopyFileA(templateFile.c_str(), pageFile.c_str(), TRUE)) {
        ShowMessage("Template not exist or destination file is in use", "Error");
        return 0;
      }
      RunChange("Insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) Values('" +
                db::SqlLiteral(edition) + "','" + db::SqlLiteral(page) + "','" +
                db::SqlLiteral(date.workDate) + "','" + db::SqlLiteral(state.identity.employeeCode) + "','" +
                db::SqlLiteral(pageFileName) + "')");
      std::string shortName, pageCode, centre;
      QueryRow("select edshortname,defaultpagecode,censhname from editions where editioncode='" +
                   db::SqlLiteral(edition) + "'",
               {{&shortName, 10}, {&pageCode, 50}, {&centre, 50}});
      if (isSwitch) {
        RunChange(
            "Insert into ppi_details(editioncode,edshortname,centername,pagedate,flag,pageno,pagecode) "
            "Values('" +
            db::SqlLiteral(edition) + "','" + db::SqlLiteral(shortName) + "','" + db::SqlLiteral(centre) +
            "','" + db::SqlLiteral(date.issueDate) + "','Y','" + db::SqlLiteral(page) + "','" +
            db::SqlLiteral(pageCode) + "')");
      }
      RunChange("Update layoutdailypagedummy set pagename='" + db::SqlLiteral(pageFileName) +
                "' where editioncode='" + db::SqlLiteral(edition) + "' and pageno='" + db::SqlLiteral(page) +
                "'");
      std::string keepShortName = row.shortName;
      ReadPageRow(text, !isSwitch, &row);
      if (isSwitch) row.shortName = keepShortName;
    }
  }
  // 8. The further folders.
  const std::string cfo = settings::Read(settings::kTemplateLocationCfopath);
  CreateDirectoryA(cfo.c_str(), nullptr);
  CreateDirectoryA((cfo + "\\" + dateFolder).c_str(), nullptr);
  Sleep(kFolderPauseMs);
  const std::string images = isSwitch ? kSwitchImageFolder : kOpenImageFolder;
  CreateDirectoryA(images.c_str(), nullptr);
  CreateDirectoryA((images + "\\" + dateFolder).c_str(), nullptr);
  Sleep(kFolderPauseMs);
  CreateDirectoryA((pageRoot + dateFolder).c_str(), nullptr);
  const std::string pageFile = localFolder() + "\\" + pageFileName;
  CreateDirectoryA(pageFile.substr(0, pageFile.size() - 4).c_str(), nullptr);

  // 9. The safety copy, then the page file brought up to date.
  if (!isSwitch || settings::Read(settings::kDatabaseConnectionCheckinout) == "N") {
    CopyFileA(pageFile.c_str(), (localFolder() + "\\" + SafetyCopyName(pageFileName, date.timeOfDay)).c_str(),
              FALSE);
  }
  const std::string serverFile = state.startup.pageLocationServer + dateFolder + "\\" + pageFileName;
  if (!isSwitch) {
    if (HasImportedName(row.importedName)) {
      CopyFileA(serverFile.c_str(), pageFile.c_str(), FALSE);
    } else {
      CopyFileA(templateFile.c_str(), pageFile.c_str(), TRUE);
    }
    StampPageLock(editionCode, page);
  } else if (PageStatus(editionCode, page) == "N") {
    StampPageLock(editionCode, page);
  } else if (HasImportedName(row.importedName)) {
    CopyFileA(serverFile.c_str(), pageFile.c_str(), FALSE);
  } else {
    CopyFileA(templateFile.c_str(), pageFile.c_str(), TRUE);
  }

  // A page imported on another workstation whose file is neither here nor on the server yet starts
  // from its template rather than failing to open.
  if (!FileExists(pageFile)) CopyFileA(templateFile.c_str(), pageFile.c_str(), TRUE);

  // 10. The host opens the page file.
  if (Host().OpenDocument(pageFile.c_str()) != 1) {
    if (!IsValidPage(editionCode, static_cast<uint32_t>(settings::ToInteger(page)))) {
      ReleasePageLock(editionCode, page);
    }
    return 0;
  }

  // 11. The page's own settings file (only when it exists: a missing one would turn every setting,
  // the database's among them, into its default) and its library.
  if (isSwitch) {
    std::string iniName;
    QueryRow(
        "select ININAME from layoutpagedummy a, editionpages b where a.editioncode=" +
            db::SqlNumber(edition) +
            " and b.editioncode=a.editioncode and b.isdefault='y' and a.pagecode=b.pagecode and a.pageno=" +
            db::SqlNumber(page),
        {{&iniName, 256}});
    if (!iniName.empty()) {
      char system[MAX_PATH] = {};
      GetSystemDirectoryA(system, sizeof system);
      std::string file = std::string(system) + "\\LayoutINI\\" + iniName;
      if (FileExists(file)) {
        state.settingsFile.path = file;
        settings::ReadStartupSettings();
      }
    }
  }

  // 12. Number and date.
  const uint32_t logical = db::LogicalPageNumber(editionCode, page);
  opened.logicalPageNo = std::to_string(logical);
  PlacePageDate();
  PlacePageNumber(opened.logicalPageNo);

  // The page state of this open.
  CurrentPage& current = state.page;
  current.editionCode = editionCode;
  current.pageId = static_cast<uint32_t>(settings::ToInteger(page));
  current.pageFileName = pageFileName;
  current.issueDate = date.issueDate;
  current.chosenDate = opened.dateChosen ? opened.chosenWorkDate : std::string();
  current.dateFolder = dateFolder;
  opened.editionName = opened.dialogEditionName;
  ++state.pages.openPages;

  // 13. The page record (the ad flow's fields are kept).
  PageTag tag;
  ReadPageTag(&tag);
  tag.editionCode = edition;
  tag.pageFileName = pageFileName;
  tag.pageNo = page;
  tag.openedAt = ServerDateTime();
  tag.issueDate = date.issueDate;
  tag.chosenDate = current.chosenDate;
  tag.dateFolder = dateFolder;
  tag.flags = 0;
  WritePageTag(tag);

  // 14. The open log.
  const std::string logFolder = settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\" + dateFolder;
  CreateDirectoryA(logFolder.c_str(), nullptr);
  WriteTextFile(logFolder + "\\pageopenlog.txt",
                state.identity.loginName + "\t" + opened.editionName + "\t" + page + "\t" + pageFileName +
                    "\t" + WorkstationDate() + "\t" + WorkstationTime() + "\n",
                "a");

  // 15. The edition's continue pages.
  opened.continuePages.clear();
  {
    db::Statement statement(db::MainConnection(), "C1");
    if (statement.Execute(
            "select a.pageno from layoutpagedummy a,editionpages b where a.editioncode=b.editioncode and "
            "a.pagecode=b.pagecode and a.editioncode=" +
            db::SqlNumber(edition) + " and b.isdefault='y' and continuepage='y'") >= 0) {
      std::string number;
      statement.BindText(1, &number, 11);
      while (true) {
        int16_t rc = statement.Fetch();
        if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) break;
        opened.continuePages.push_back(number);
      }
    }
  }

  // 16. The lock (already taken by the page dialog; the page switch takes it here) and the preview.
  LockPage(editionCode, page);
  RecordPagePreview(editionCode, page);
  return 1;
}

}  // namespace

int32_t OpenPage(const std::string& page, const std::string& pageTitle) {
  return OpenPageCommon(page, pageTitle, false);
}

int32_t SwitchPage(const std::string& page, const std::string& pageTitle) {
  // The page switch names the page by the current edition code (set from the "Multiple Page"
  // settings); its name comes from the editions table.
  PageOpen& opened = State().opened;
  opened.dialogEditionCode = std::to_string(State().page.editionCode);
  opened.dialogEditionName.clear();
  QueryRow("Select Description from editions where EditionCode=" + opened.dialogEditionCode,
           {{&opened.dialogEditionName, 256}});
  State().opened.autoImport = settings::Read(settings::kDatabaseConnectionAutoimport) == "Y";
  return OpenPageCommon(page, pageTitle, true);
}

int32_t OpenPreviousPage(const std::string& page, const std::string& typedDate) {
  PluginState& state = State();
  const std::string& edition = state.opened.dialogEditionCode;
  std::string pageNo, dummyPath, colour, previousDay, previousDayOfMonth;
  // The typed date is MM-DD-YYYY.
  const std::string d = db::SqlLiteral(typedDate);
  std::string text;
  if (state.dialect.sqlServer) {
    text = "select PageNo,DummyPath,ColorPage,Convert(datetime,'" + d +
           "')-1,datepart(dd,Convert(datetime,'" + d +
           "')-1) from layoutdailypagedummy where editioncode=" + db::SqlNumber(edition) +
           " and pageno=" + db::SqlNumber(page);
  } else if (state.dialect.oracle) {
    text = "select PageNo,DummyPath,ColorPage,to_char(to_date('" + d +
           "','mm-dd-yyyy')-1,'dd-mon-yyyy'),to_char(to_date('" + d +
           "','mm-dd-yyyy')-1,'dd') from layoutdailypagedummy where editioncode=" + db::SqlNumber(edition) +
           " and pageno=" + db::SqlNumber(page);
  } else {
    text = "select PageNo,DummyPath,ColorPage,date_sub(str_to_date('" + d +
           "','%m-%d-%Y'),interval 1 day),"
           "DATE_FORMAT(date_sub(str_to_date('" +
           d +
           "','%m-%d-%Y'),interval 1 day),'%d') from layoutdailypagedummy "
           "where editioncode=" +
           db::SqlNumber(edition) + " and pageno=" + db::SqlNumber(page);
  }
  QueryRow(text,
           {{&pageNo, 5}, {&dummyPath, 500}, {&colour, 5}, {&previousDay, 256}, {&previousDayOfMonth, 5}});
  if (settings::Read(settings::kTemplateLocationPath) == "?") {
    ShowMessage("Template Location Not Fount in INI File", "Error");
    return 0;
  }
  std::string folder = Cut(previousDay, state.dialect.oracle ? 11 : 10);
  std::string name = state.opened.dialogEditionName + "-pg" + page + "-0.lyd";
  std::string source = state.startup.pageLocation + folder + "\\" + name;
  std::string copy = "c:\\" + name;
  CopyFileA(source.c_str(), copy.c_str(), TRUE);
  if (!FileExists(copy) || Host().OpenDocument(copy.c_str()) != 1) {
    ShowMessage("Error in Opening The Page. TryAgain", "Open Previous Page");
    return 0;
  }
  return 1;
}

}  // namespace folio
