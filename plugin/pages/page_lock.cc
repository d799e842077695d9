#include "plugin/pages/page_lock.h"

#include <cstdio>
#include <string_view>

#include "plugin/base/shared_routines.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/pages/lock_write.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace lock_sql {
namespace {

using db::DialectTexts;

// Slots: {E} edition, {P} physical page number, {D} page date, {U} user, {M} machine, {NOW} the
// server's time, {PATH} the page file on the server. Oracle keeps the holder's workstation in
// "status", the other two in "status1"; Oracle's server time comes as dd-mon-yyyy hh24:mi:ss.

constexpr DialectTexts kPageHolder = {
    // The concatenation operator differs; the values are quoted like the other dialects'.
    "select status1,employee.Firstname + '  ' + employee.Lastname,userid from pagerelease,employee "
    "where userid=employee.employeecode and EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "select status,employee.Firstname || '  ' || employee.Lastname,userid from pagerelease,employee "
    "where Userid=employee.employeecode and  EduOrSupCode='{E}'and PageNo='{P}' and pagedate = '{D}'",
    "select status1,concat(employee.Firstname, '  ', employee.Lastname),userid from pagerelease,employee "
    "where Userid=employee.employeecode and  EduOrSupCode='{E}' and PageNo='{P}' and pagedate = '{D}'"};

constexpr DialectTexts kPageStatus = {
    "select machine,user_name from pagerelease where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "select machine,user_name from pagerelease where EduOrSupCode='{E}'and PageNo='{P}' and pagedate = '{D}'",
    "select machine,user_name from pagerelease where EduOrSupCode='{E}'and PageNo='{P}' and pagedate = "
    "'{D}'"};

constexpr DialectTexts kAdFlowStatus = {
    "select ad_flow_status from pagerelease where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "select ad_flow_status from pagerelease where EduOrSupCode='{E}'and PageNo='{P}' and pagedate = '{D}'",
    "select ad_flow_status from pagerelease where EduOrSupCode='{E}'and PageNo='{P}' and pagedate = '{D}'"};

constexpr DialectTexts kIsPageReleased = {
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "RDate>PageStartTime",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "RDate>PageStartTime",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "RDate>PageStartTime"};

constexpr DialectTexts kFindRow = {
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"};

// Taking an existing row matches only a free row or one this workstation and user hold, so it can
// never take a held page from its holder. (Writing the release time here, as an older SQL Server
// form did, would make every reopened page look released.)
constexpr DialectTexts kTake = {
    "Update pagerelease Set userid='{U}',status1='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid='' or userid is null or (userid='{U}' and status1='{M}'))",
    "Update pagerelease Set userid='{U}',status='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid is null or (userid='{U}' and status='{M}'))",
    "Update pagerelease Set userid='{U}',status1='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid='' or (userid='{U}' and status1='{M}'))"};

// Oracle's server time is read as dd-mon-yyyy hh24:mi:ss, so it is converted back in that form.
constexpr DialectTexts kInsert = {
    "Insert into "
    "pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status1,ad_flow_status,pagedate) "
    "Values({E},{P},'{NOW}','{U}','{U}','{M}','Y','{D}')",
    "Insert into "
    "pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status,ad_flow_status,pagedate) "
    "Values({E},{P},to_date('{NOW}','dd-mon-yyyy hh24:mi:ss'),'{U}','{U}','{M}','Y','{D}')",
    "Insert into "
    "pagerelease(EduOrSupCode,PageNo,PageStartTime,EmployeeCode,userid,status1,ad_flow_status,pagedate) "
    "Values({E},{P},'{NOW}','{U}','{U}','{M}','Y','{D}')"};

constexpr DialectTexts kHolder = {
    "Select status1,userid From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Select status,userid From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Select status1,userid From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"};

// The stamp is written only on a row this workstation and user hold.
constexpr DialectTexts kStamp = {
    "Update pagerelease Set user_name='{U}',machine='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate "
    "= '{D}'"
    " and userid='{U}' and status1='{M}'",
    "Update pagerelease Set user_name='{U}',machine='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate "
    "= '{D}'"
    " and userid='{U}' and status='{M}'",
    "update pagerelease set user_name='{U}',machine='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate "
    "= '{D}'"
    " and userid='{U}' and status1='{M}'"};

// Giving back clears the holder only while this workstation and user hold the row.
constexpr DialectTexts kGiveBack = {
    "Update pagerelease Set userid='',status1='' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status1='{M}'",
    "Update pagerelease set userid='',status='' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status='{M}'",
    "Update pagerelease Set userid='',status1='',flowaddummytime=now() Where EduOrSupCode={E} and PageNo={P}"
    " and pagedate = '{D}' and userid='{U}' and status1='{M}'"};

constexpr DialectTexts kRelease = {
    "Update pagerelease Set release_page='Y',Rdate='{NOW}' Where EduOrSupCode={E} and PageNo={P} and "
    "pagedate = '{D}'",
    "Update pagerelease Set release_page='Y',Rdate=to_date('{NOW}','dd-mon-yyyy hh24:mi:ss') Where "
    "EduOrSupCode={E}"
    " and PageNo={P} and pagedate = '{D}'",
    "Update pagerelease Set release_page='Y',Rdate='{NOW}' Where EduOrSupCode={E} and PageNo={P} and "
    "pagedate = '{D}'"};

constexpr DialectTexts kReleaseWithPath = {
    "Update pagerelease Set release_page='Y',Rdate='{NOW}',pagename='{PATH}' Where EduOrSupCode={E} and "
    "PageNo={P}"
    " and pagedate = '{D}'",
    "Update pagerelease Set release_page='Y',Rdate=to_date('{NOW}','dd-mon-yyyy "
    "hh24:mi:ss'),pagename='{PATH}'"
    " Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Update pagerelease Set release_page='Y',Rdate='{NOW}',pagename='{PATH}' Where EduOrSupCode={E} and "
    "PageNo={P}"
    " and pagedate = '{D}'"};

constexpr DialectTexts kFindNewsDummyFlow = {
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and NewsDummyFlowTime>PageStartTime",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and NewsDummyFlowTime>PageStartTime",
    "Select EduOrSupCode From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and NewsDummyFlowTime>PageStartTime"};

constexpr DialectTexts kStampNewsDummyFlow = {
    "Update pagerelease Set NewsDummyFlowTime='{NOW}' where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'",
    "Update pagerelease Set NewsDummyFlowTime=to_date('{NOW}','dd-mon-yyyy hh24:mi:ss') where "
    "EduOrSupCode={E}"
    " and PageNo={P} and pagedate = '{D}'",
    "Update pagerelease Set NewsDummyFlowTime='{NOW}' where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"};

std::string Build(const DialectTexts& texts, const DbDialect& d, const LockValues& v,
                  const std::string& path = std::string()) {
  std::string_view text = db::Pick(texts, d);
  if (text.empty()) return std::string();
  return db::Fill(text, {{"E", db::SqlNumber(v.edition)},
                         {"P", db::SqlNumber(v.page)},
                         {"D", db::SqlLiteralFor(d, v.pageDate)},
                         {"U", db::SqlLiteralFor(d, v.user)},
                         {"M", db::SqlLiteralFor(d, v.machine)},
                         {"NOW", db::SqlLiteralFor(d, v.now)},
                         {"PATH", db::SqlLiteralFor(d, path)}});
}

}  // namespace

std::string PageHolder(const DbDialect& d, const LockValues& v) { return Build(kPageHolder, d, v); }
std::string PageStatus(const DbDialect& d, const LockValues& v) { return Build(kPageStatus, d, v); }
std::string AdFlowStatus(const DbDialect& d, const LockValues& v) { return Build(kAdFlowStatus, d, v); }
std::string IsPageReleased(const DbDialect& d, const LockValues& v) { return Build(kIsPageReleased, d, v); }
std::string FindRow(const DbDialect& d, const LockValues& v) { return Build(kFindRow, d, v); }
std::string Take(const DbDialect& d, const LockValues& v) { return Build(kTake, d, v); }
std::string Insert(const DbDialect& d, const LockValues& v) { return Build(kInsert, d, v); }
std::string Holder(const DbDialect& d, const LockValues& v) { return Build(kHolder, d, v); }
std::string Stamp(const DbDialect& d, const LockValues& v) { return Build(kStamp, d, v); }
std::string GiveBack(const DbDialect& d, const LockValues& v) { return Build(kGiveBack, d, v); }
std::string ReleaseForProduction(const DbDialect& d, const LockValues& v, const std::string& serverPath) {
  return serverPath.empty() ? Build(kRelease, d, v) : Build(kReleaseWithPath, d, v, serverPath);
}
std::string FindNewsDummyFlow(const DbDialect& d, const LockValues& v) {
  return Build(kFindNewsDummyFlow, d, v);
}
std::string StampNewsDummyFlow(const DbDialect& d, const LockValues& v) {
  return Build(kStampNewsDummyFlow, d, v);
}

}  // namespace lock_sql

namespace {

// The trace file of the lock statements; it has no other use.
constexpr const char* kLockTraceFile = "C:\\folioset\\foliosetR2\\page_edcode.txt";
constexpr size_t kMachineLength = 16;

void Trace(const std::string& text) { WriteTextFile(kLockTraceFile, text, "w"); }

LockWriteResult TracedWrite(void* connection, const std::string& text) {
  Trace(text);
  return RunLockWrite(connection, text);
}

// The operations on the page in front (give back, release) use the issue date its record names;
// the others the date of the open in progress.
LockValues ValuesFor(uint32_t edition, const std::string& page, bool withTime, bool pageInFront = false) {
  LockValues v;
  v.edition = std::to_string(edition);
  v.page = page;
  const CurrentPage& current = State().page;
  bool samePage = current.editionCode == edition && std::to_string(current.pageId) == db::SqlNumber(page);
  v.pageDate = pageInFront && samePage && !current.issueDate.empty() ? current.issueDate : LockPageDate();
  v.user = State().identity.employeeCode;
  v.machine = MachineName();
  if (withTime) v.now = ServerDateTime();
  return v;
}

// An operation's own connection, closed when it goes out of scope.
class OwnConnection {
 public:
  OwnConnection() { open_ = db::OpenConnection(&connection_); }
  ~OwnConnection() {
    if (open_) db::CloseConnection(&connection_);
  }
  OwnConnection(const OwnConnection&) = delete;
  OwnConnection& operator=(const OwnConnection&) = delete;
  bool open() const { return open_; }
  void* handle() const { return connection_.connection; }

 private:
  DbConnection connection_;
  bool open_ = false;
};

// Runs a query and fetches one row of text columns (each cut at its buffer). False without a row.
bool FetchRow(const std::string& text, std::initializer_list<std::pair<std::string*, int>> columns,
              const char* cursor = "TC1") {
  OwnConnection connection;
  if (!connection.open() || text.empty()) return false;
  db::Statement statement(connection.handle(), cursor);
  int16_t rc = statement.Execute(text);
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return false;
  int column = 1;
  for (const auto& [target, size] : columns) statement.BindText(column++, target, size);
  rc = statement.Fetch();
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
}

}  // namespace

std::string MachineName() {
  char buffer[64] = {};
  DWORD size = sizeof buffer;
  if (!GetComputerNameA(buffer, &size)) return std::string();
  std::string name(buffer);
  if (name.size() > kMachineLength) name.resize(kMachineLength);
  return name;
}

std::string WorkstationDate() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%02u", t.wMonth, t.wDay, t.wYear % 100);
  return text;
}

std::string WorkstationTime() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", t.wHour, t.wMinute, t.wSecond);
  return text;
}

std::string LockPageDate() {
  const PageOpen& opened = State().opened;
  if (opened.dateChosen && !opened.chosenIssueDate.empty()) return opened.chosenIssueDate;
  return State().paperDate.issueDate;
}

std::string PageHolder(uint32_t edition, const std::string& page) {
  LockValues v = ValuesFor(edition, page, false);
  std::string text = lock_sql::PageHolder(State().dialect, v);
  std::string machine, name, user;
  if (!FetchRow(text, {{&machine, 181}, {&name, 181}, {&user, 181}})) return "N";
  if (machine == v.machine && user == v.user) return "N";
  return machine + " By user " + name;
}

std::string PageStatus(uint32_t edition, const std::string& page) {
  LockValues v = ValuesFor(edition, page, false);
  std::string machine, userName;
  if (!FetchRow(lock_sql::PageStatus(State().dialect, v), {{&machine, 81}, {&userName, 81}})) return "Y";
  return machine == v.machine && userName == v.user ? "N" : "Y";
}

std::string AdFlowStatus(uint32_t edition, const std::string& page) {
  LockValues v = ValuesFor(edition, page, false);
  std::string status;
  if (!FetchRow(lock_sql::AdFlowStatus(State().dialect, v), {{&status, 81}})) return "N";
  return status;
}

bool IsPageReleased(uint32_t edition, const std::string& page) {
  LoadPaperDate();
  LockValues v = ValuesFor(edition, page, false);
  std::string code;
  return FetchRow(lock_sql::IsPageReleased(State().dialect, v), {{&code, 11}});
}

LockResult LockPage(uint32_t edition, const std::string& page) {
  LoadPaperDate();
  LockValues v = ValuesFor(edition, page, true);
  const DbDialect& d = State().dialect;
  OwnConnection connection;
  if (!connection.open()) return LockResult::kError;
  std::string code;
  bool rowExists = false;
  {
    db::Statement find(connection.handle(), "TC1");
    std::string text = lock_sql::FindRow(d, v);
    Trace(text);
    if (find.Execute(text) < 0) return LockResult::kError;
    find.BindText(1, &code, 11);
    int16_t rc = find.Fetch();
    rowExists = rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
  }
  LockWriteResult written = LockWriteResult::kDone;
  if (!rowExists) {
    written = TracedWrite(connection.handle(), lock_sql::Insert(d, v));
    // Another workstation made the row first: take it like an existing one (which only succeeds
    // when it is free).
    if (written == LockWriteResult::kHeldElsewhere) rowExists = true;
  }
  if (rowExists) written = TracedWrite(connection.handle(), lock_sql::Take(d, v));
  if (written == LockWriteResult::kError) return LockResult::kError;
  // Whatever the writes said, the row decides.
  db::Statement read(connection.handle(), "TC1");
  if (read.Execute(lock_sql::Holder(d, v)) < 0) return LockResult::kError;
  std::string machine, user;
  read.BindText(1, &machine, 51);
  read.BindText(2, &user, 51);
  int16_t rc = read.Fetch();
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) return LockResult::kError;
  return machine == v.machine && user == v.user ? LockResult::kHeld : LockResult::kRefused;
}

void StampPageLock(uint32_t edition, const std::string& page) {
  LockValues v = ValuesFor(edition, page, true);
  OwnConnection connection;
  if (!connection.open()) return;
  TracedWrite(connection.handle(), lock_sql::Stamp(State().dialect, v));
}

bool ReleasePageLock(uint32_t edition, const std::string& page) {
  LoadPaperDate();
  LockValues v = ValuesFor(edition, page, true, true);
  const DbDialect& d = State().dialect;
  std::string machine, user;
  if (!FetchRow(lock_sql::Holder(d, v), {{&machine, 51}, {&user, 51}})) return false;
  if (machine != v.machine || user != v.user) return false;
  std::string text = lock_sql::GiveBack(d, v);
  std::string folder =
      settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\" + State().page.dateFolder;
  CreateDirectoryA(folder.c_str(), nullptr);
  WriteTextFile(folder + "\\pagecloselog.txt",
                State().identity.loginName + "\t" + State().opened.editionName + "\t" + page + "\t" +
                    WorkstationDate() + "\t" + WorkstationTime() + "\n",
                "a");
  OwnConnection connection;
  if (!connection.open()) return false;
  return TracedWrite(connection.handle(), text) == LockWriteResult::kDone;
}

bool ReleaseForProduction(uint32_t edition, const std::string& page, const std::string& serverPath) {
  LockValues v = ValuesFor(edition, page, true, true);
  OwnConnection connection;
  if (!connection.open()) return false;
  std::string text = lock_sql::ReleaseForProduction(State().dialect, v, serverPath);
  Trace(text);
  db::Statement statement(connection.handle(), "TC1");
  // The release mark is not copied to the audit table.
  int16_t rc = statement.Execute(text);
  return rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
}

void StampNewsDummyFlowTime(uint32_t edition, const std::string& page) {
  LoadPaperDate();
  LockValues v = ValuesFor(edition, page, true, true);
  std::string code;
  if (FetchRow(lock_sql::FindNewsDummyFlow(State().dialect, v), {{&code, 11}})) return;
  OwnConnection connection;
  if (!connection.open()) return;
  TracedWrite(connection.handle(), lock_sql::StampNewsDummyFlow(State().dialect, v));
}

}  // namespace folio
