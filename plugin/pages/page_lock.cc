#include "plugin/pages/page_lock.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "plugin/base/safe_paths.h"
#include "plugin/base/shared_routines.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace lock_sql {
namespace {

using db::DialectTexts;

// Slots: {E} edition, {P} logical page number, {D} page date, {U} user, {M} machine, {NOW} the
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

// Taking an existing row matches only a free row (holder empty, or NULL as other newsroom programs
// may leave it) or one this workstation and user hold, so it can never take a held page from its
// holder. (Writing the release time here, as an older SQL Server
// form did, would make every reopened page look released.)
constexpr DialectTexts kTake = {
    "Update pagerelease Set userid='{U}',status1='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid='' or userid is null or (userid='{U}' and status1='{M}'))",
    "Update pagerelease Set userid='{U}',status='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid='' or userid is null or (userid='{U}' and status='{M}'))",
    "Update pagerelease Set userid='{U}',status1='{M}' Where EduOrSupCode={E} and PageNo={P} and pagedate = "
    "'{D}'"
    " and (userid='' or userid is null or (userid='{U}' and status1='{M}'))"};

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

// The time a holder took the page, so that a page left held by a workstation that is gone can be
// shown with it before anyone frees it. Written only on the row this workstation and user hold.
constexpr DialectTexts kStampHeldSince = {
    "Update pagerelease Set HeldSince='{NOW}' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status1='{M}'",
    "Update pagerelease Set HeldSince=to_date('{NOW}','dd-mon-yyyy hh24:mi:ss') Where EduOrSupCode={E} and "
    "PageNo={P} and pagedate = '{D}' and userid='{U}' and status='{M}'",
    "Update pagerelease Set HeldSince='{NOW}' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status1='{M}'"};

// The holder with the time it took the page, its last sign of life and that sign's age in seconds
// by the server's clock (NULL without one).
constexpr DialectTexts kHolderSince = {
    "Select status1,userid,HeldSince,HolderAlive,datediff(second,HolderAlive,getdate()) From pagerelease "
    "Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'",
    "Select status,userid,to_char(HeldSince,'dd-mon-yyyy hh24:mi:ss'),to_char(HolderAlive,'dd-mon-yyyy "
    "hh24:mi:ss'),round((sysdate-HolderAlive)*86400) From pagerelease Where EduOrSupCode={E} and PageNo={P} "
    "and pagedate = '{D}'",
    "Select status1,userid,HeldSince,HolderAlive,timestampdiff(second,HolderAlive,now()) From pagerelease "
    "Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"};

// The holder's sign of life: every row this workstation and user hold, stamped with the server's time.
constexpr DialectTexts kStampAlive = {
    "Update pagerelease Set HolderAlive=getdate() Where userid='{U}' and status1='{M}'",
    "Update pagerelease Set HolderAlive=sysdate Where userid='{U}' and status='{M}'",
    "Update pagerelease Set HolderAlive=now() Where userid='{U}' and status1='{M}'"};

// A holder that ended keeping the page (its last changes could not be saved) is known to be gone: its
// sign of life is taken away, so the page may be taken over at once.
constexpr DialectTexts kEndAlive = {
    "Update pagerelease Set HolderAlive=null Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "userid='{U}' and status1='{M}'",
    "Update pagerelease Set HolderAlive=null Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "userid='{U}' and status='{M}'",
    "Update pagerelease Set HolderAlive=null Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' and "
    "userid='{U}' and status1='{M}'"};

// The give-back of a take-over: only from the holder shown, and only while that holder has given no
// sign of life for {B} seconds (one that came back meanwhile keeps its page).
constexpr DialectTexts kTakeOverGiveBack = {
    "Update pagerelease Set userid='',status1='' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status1='{M}' and (HolderAlive is null or HolderAlive < "
    "dateadd(second,-{B},getdate()))",
    "Update pagerelease set userid='',status='' Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}'"
    " and userid='{U}' and status='{M}' and (HolderAlive is null or HolderAlive < sysdate - {B}/86400)",
    "Update pagerelease Set userid='',status1='',flowaddummytime=now() Where EduOrSupCode={E} and PageNo={P}"
    " and pagedate = '{D}' and userid='{U}' and status1='{M}' and (HolderAlive is null or HolderAlive < "
    "now() - interval {B} second)"};

// The holder read that keeps the row locked to the end of the transaction (SQL Server by a hint).
constexpr DialectTexts kHolderLocked = {
    "Select status1,userid From pagerelease with (updlock, rowlock) Where EduOrSupCode={E} and PageNo={P} "
    "and pagedate = '{D}'",
    "Select status,userid From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' for "
    "update",
    "Select status1,userid From pagerelease Where EduOrSupCode={E} and PageNo={P} and pagedate = '{D}' for "
    "update"};

std::string Build(const DialectTexts& texts, const DbDialect& d, const LockValues& v,
                  const std::string& path = std::string(), int seconds = 0) {
  std::string_view text = db::Pick(texts, d);
  if (text.empty()) return std::string();
  return db::Fill(text, {{"E", db::SqlNumber(v.edition)},
                         {"B", std::to_string(seconds)},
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
std::string StampHeldSince(const DbDialect& d, const LockValues& v) { return Build(kStampHeldSince, d, v); }
std::string HolderSince(const DbDialect& d, const LockValues& v) { return Build(kHolderSince, d, v); }
std::string HolderLocked(const DbDialect& d, const LockValues& v) { return Build(kHolderLocked, d, v); }
std::string StampAlive(const DbDialect& d, const LockValues& v) { return Build(kStampAlive, d, v); }
std::string EndAlive(const DbDialect& d, const LockValues& v) { return Build(kEndAlive, d, v); }
std::string TakeOverGiveBack(const DbDialect& d, const LockValues& v, int silentSeconds) {
  return Build(kTakeOverGiveBack, d, v, std::string(), silentSeconds);
}

}  // namespace lock_sql

namespace {

// The trace file of the lock statements; it has no other use.
constexpr const char* kLockTraceFile = "C:\\folioset\\foliosetR2\\page_edcode.txt";
constexpr size_t kMachineLength = 16;

void Trace(const std::string& text) { WriteTextFile(kLockTraceFile, text, "w"); }

db::ChangeResult TracedWrite(void* connection, const std::string& text) {
  Trace(text);
  return db::RunChange(connection, "TC1", text, true);
}

LockValues ValuesFor(const PageRef& ref, const std::string& now = std::string()) {
  LockValues v;
  v.edition = ref.EditionText();
  v.page = ref.LogicalText();
  v.pageDate = ref.IssueDate();
  v.user = State().identity.employeeCode;
  v.machine = MachineName();
  v.now = now;
  return v;
}

// Runs a query on a connection of its own and fetches one row. False without a row.
bool FetchRow(const std::string& text, std::initializer_list<db::TextColumn> columns) {
  if (text.empty()) return false;
  db::OwnConnection connection;
  return connection.open() && db::FetchOne(connection.handle(), "TC1", text, columns);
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

std::string PageHolder(const PageRef& ref) {
  LockValues v = ValuesFor(ref);
  std::string machine, name, user;
  if (!FetchRow(lock_sql::PageHolder(State().dialect, v), {{&machine, 181}, {&name, 181}, {&user, 181}}))
    return "N";
  if (machine == v.machine && user == v.user) return "N";
  return machine + " By user " + name;
}

std::string PageStatus(const PageRef& ref) {
  LockValues v = ValuesFor(ref);
  std::string machine, userName;
  if (!FetchRow(lock_sql::PageStatus(State().dialect, v), {{&machine, 81}, {&userName, 81}})) return "Y";
  return machine == v.machine && userName == v.user ? "N" : "Y";
}

std::string AdFlowStatus(const PageRef& ref) {
  std::string status;
  if (!FetchRow(lock_sql::AdFlowStatus(State().dialect, ValuesFor(ref)), {{&status, 81}})) return "N";
  return status;
}

bool IsPageReleased(const PageRef& ref) {
  std::string code;
  return FetchRow(lock_sql::IsPageReleased(State().dialect, ValuesFor(ref)), {{&code, 11}});
}

LockResult LockPage(const PageRef& ref, const std::string& now) {
  LockValues v = ValuesFor(ref, now);
  const DbDialect d = State().dialect;
  db::OwnConnection connection;
  if (!connection.open()) return LockResult::kError;
  // The row is made or taken in one unit of work, run again when it gives way to another
  // workstation's change (on a cluster: refused at its commit).
  const db::UnitEnd end = db::TryTransaction(connection, [&] {
    std::string code;
    bool rowExists = false;
    {
      db::Statement find(connection.handle(), "TC1");
      std::string text = lock_sql::FindRow(d, v);
      Trace(text);
      if (find.Execute(text) < 0) return false;
      find.BindText(1, &code, 11);
      int16_t rc = find.Fetch();
      rowExists = rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo;
    }
    db::ChangeResult written = db::ChangeResult::kDone;
    if (!rowExists) {
      written = TracedWrite(connection.handle(), lock_sql::Insert(d, v));
      // Another workstation made the row first: take it like an existing one (which only succeeds
      // when it is free).
      if (written == db::ChangeResult::kRefused) rowExists = true;
    }
    if (rowExists) written = TracedWrite(connection.handle(), lock_sql::Take(d, v));
    return written != db::ChangeResult::kError;
  });
  if (end == db::UnitEnd::kFailed) return LockResult::kError;
  // Whatever the writes said, the row decides. A take that gave way every time lost to another
  // workstation's take of this page: the row names it. Only a row that names nobody else leaves the
  // database busy.
  std::string machine, user;
  const bool read =
      db::FetchOne(connection.handle(), "TC1", lock_sql::Holder(d, v), {{&machine, 51}, {&user, 51}});
  if (end == db::UnitEnd::kGaveWay && (!read || user.empty())) {
    db::ReportBusy();
    return LockResult::kBusy;
  }
  if (!read) return LockResult::kError;
  if (machine != v.machine || user != v.user) return LockResult::kRefused;
  if (!v.now.empty()) TracedWrite(connection.handle(), lock_sql::StampHeldSince(d, v));
  // Its first sign of life: a page just taken is never mistaken for one left by a workstation gone.
  db::RunChange(connection.handle(), "TC1", lock_sql::StampAlive(d, v), false);
  // Held again: a save that finds the page not held is told anew, and so is its loss.
  State().pageSaving.notHeldToldFor.clear();
  State().pageSaving.heldFor = ref.Key();
  return LockResult::kHeld;
}

namespace {

// Reads the holder on `connection` with `text` and says who holds the page.
Holding ReadHolding(void* connection, const std::string& text, const PageRef& ref, const LockValues& v,
                    std::string* holder) {
  std::string machine, user;
  db::Statement find(connection, "TC1");
  if (find.Execute(text) < 0) return Holding::kUnknown;
  find.BindText(1, &machine, 51);
  find.BindText(2, &user, 51);
  int16_t rc = find.Fetch();
  if (rc != db::kSqlSuccess && rc != db::kSqlSuccessWithInfo) {
    // No row: nobody holds the page (it was never opened that day, or its row was removed).
    return rc == db::kSqlNoData ? Holding::kFree : Holding::kUnknown;
  }
  if (machine == v.machine && user == v.user) return Holding::kHeld;
  if (user.empty()) return Holding::kFree;
  if (holder != nullptr) {
    *holder = PageHolder(ref);
    if (*holder == "N") *holder = machine + " By user " + user;
  }
  return Holding::kElsewhere;
}

}  // namespace

Holding HoldingOf(const PageRef& ref, std::string* holder) {
  const LockValues v = ValuesFor(ref);
  db::OwnConnection connection;
  if (!connection.open()) return Holding::kUnknown;
  Holding holding = Holding::kUnknown;
  db::RunOnLiveConnection(connection, [&] {
    holding = ReadHolding(connection.handle(), lock_sql::Holder(State().dialect, v), ref, v, holder);
    return holding != Holding::kUnknown;
  });
  return holding;
}

struct HoldDuringCopy::Row {
  db::OwnConnection connection;
  std::unique_ptr<db::Transaction> transaction;
};

HoldDuringCopy::HoldDuringCopy(const PageRef& ref) {
  const LockValues v = ValuesFor(ref);
  row_ = new Row;
  if (!row_->connection.open()) return;
  db::RunOnLiveConnection(row_->connection, [&] {
    row_->transaction = std::make_unique<db::Transaction>(row_->connection.handle());
    holding_ = row_->transaction->ok()
                   ? ReadHolding(row_->connection.handle(), lock_sql::HolderLocked(State().dialect, v), ref,
                                 v, &holder_)
                   : Holding::kUnknown;
    // Nothing is left on a connection that may be replaced before the next try.
    if (holding_ == Holding::kUnknown) row_->transaction.reset();
    return holding_ != Holding::kUnknown;
  });
}

// Nothing was written: ending the transaction lets the waiting take go on.
HoldDuringCopy::~HoldDuringCopy() { delete row_; }

bool ReadHeldBy(const PageRef& ref, HeldBy* held) {
  return FetchRow(lock_sql::HolderSince(State().dialect, ValuesFor(ref)), {{&held->machine, 51},
                                                                           {&held->user, 51},
                                                                           {&held->since, 50},
                                                                           {&held->alive, 50},
                                                                           {&held->silentSeconds, 21}}) &&
         !held->user.empty();
}

bool GiveBackFromSilentHolder(const PageRef& ref, const HeldBy& held, int silentSeconds) {
  LockValues from = ValuesFor(ref);
  from.machine = held.machine;
  from.user = held.user;
  db::OwnConnection connection;
  return connection.open() &&
         TracedWrite(connection.handle(), lock_sql::TakeOverGiveBack(State().dialect, from, silentSeconds)) !=
             db::ChangeResult::kError;
}

Holding KeepHoldAlive(const PageRef* front, std::string* holder) {
  const LockValues v = ValuesFor(front != nullptr ? *front : PageRef{});
  // Without a user nothing is held (an empty holder is a free page).
  if (v.user.empty() || v.machine.empty()) return Holding::kUnknown;
  db::OwnConnection connection;
  if (!connection.open()) return Holding::kUnknown;
  Holding holding = Holding::kUnknown;
  db::RunOnLiveConnection(connection, [&] {
    // Not copied to the audit table: it runs every few seconds and changes nobody's work.
    if (db::RunChange(connection.handle(), "TC1", lock_sql::StampAlive(State().dialect, v), false) !=
        db::ChangeResult::kDone)
      return false;
    if (front == nullptr) return true;
    holding = ReadHolding(connection.handle(), lock_sql::Holder(State().dialect, v), *front, v, holder);
    return holding != Holding::kUnknown;
  });
  return holding;
}

void EndHoldAlive(const PageRef& ref) {
  db::OwnConnection connection;
  if (!connection.open()) return;
  db::RunChange(connection.handle(), "TC1", lock_sql::EndAlive(State().dialect, ValuesFor(ref)), false);
}

void StampPageLock(const PageRef& ref) {
  db::OwnConnection connection;
  if (!connection.open()) return;
  TracedWrite(connection.handle(), lock_sql::Stamp(State().dialect, ValuesFor(ref)));
}

bool ReleasePageLock(const PageRef& ref) {
  LockValues v = ValuesFor(ref);
  const DbDialect d = State().dialect;
  std::string machine, user;
  db::OwnConnection connection;
  if (!connection.open()) return false;
  const bool read = db::RunOnLiveConnection(connection, [&] {
    return db::FetchOne(connection.handle(), "TC1", lock_sql::Holder(d, v), {{&machine, 51}, {&user, 51}});
  });
  if (!read) return false;
  if (machine != v.machine || user != v.user) return false;
  // The day comes from the page's own record: the log is written only inside the log folder.
  const std::string folder =
      PathUnder(settings::Read(settings::kCopyPageSettingsLayoutpagelog), {ref.DateFolder()});
  if (!folder.empty()) {
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteTextFile(folder + "\\pagecloselog.txt",
                  State().identity.loginName + "\t" + ref.editionName + "\t" + ref.PageText() + "\t" +
                      WorkstationDate() + "\t" + WorkstationTime() + "\n",
                  "a");
  }
  if (TracedWrite(connection.handle(), lock_sql::GiveBack(d, v)) != db::ChangeResult::kDone) return false;
  if (State().pageSaving.heldFor == ref.Key()) State().pageSaving.heldFor.clear();
  return true;
}

bool ReleaseForProduction(const PageRef& ref, const std::string& serverPath) {
  LockValues v = ValuesFor(ref, ServerDateTime());
  db::OwnConnection connection;
  if (!connection.open()) return false;
  std::string text = lock_sql::ReleaseForProduction(State().dialect, v, serverPath);
  Trace(text);
  // The release mark is not copied to the audit table.
  return db::RunChange(connection.handle(), "TC1", text, false) == db::ChangeResult::kDone;
}

void StampNewsDummyFlowTime(const PageRef& ref) {
  LockValues v = ValuesFor(ref, ServerDateTime());
  std::string code;
  if (FetchRow(lock_sql::FindNewsDummyFlow(State().dialect, v), {{&code, 11}})) return;
  db::OwnConnection connection;
  if (!connection.open()) return;
  TracedWrite(connection.handle(), lock_sql::StampNewsDummyFlow(State().dialect, v));
}

}  // namespace folio
