#include "plugin/db/paper_date.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "plugin/db/sql_text.h"
#include "plugin/db/statement.h"

namespace folio {

namespace {

using db::DialectTexts;
using db::Fill;
using db::Pick;
using db::SqlLiteralFor;

// ---- The texts, side by side ---------------------------------------------------------------------

constexpr DialectTexts kHourQuery = {
    "select datepart(hh,getdate())",
    "select to_char(sysdate, 'hh24') from dual",
    "select DATE_FORMAT(now(),'%H')",
};

// The twelve-column clock statement, from the boundary on (the work day is today).
// NOTE: SQL Server's last two columns (time of day, year of the work day) follow the MySQL
// statement; Oracle fills ten fields only.
constexpr DialectTexts kPaperDateFromBoundary = {
    "select getdate(), getdate(), datepart(dd,getdate()),datepart(dd,getdate()), getdate()+1, "
    "datepart(dd,getdate()+1), datepart(mm,getdate()+1), datepart(yyyy,getdate()+1), "
    "datepart(dw,getdate()+1),convert(varchar(3),getdate()),convert(varchar(8),getdate(),108),"
    "datepart(yyyy,getdate())",
    "select to_char(sysdate,'dd-mon-yyyy'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate, 'dd'), "
    "to_char(sysdate, 'dd'), to_char(sysdate+1, 'dd-mon-yyyy'), to_char(sysdate+1, 'dd'), to_char(sysdate+1, "
    "'mm'), "
    "to_char(sysdate+1,'yyyy') , to_char(sysdate+1,'d'),to_char(sysdate,'mon') from dual",
    "select now(), now(), DATE_FORMAT(now(),'%d'),DATE_FORMAT(now(),'%d'), date_add(now(),interval 1 day), "
    "DATE_FORMAT(date_add(now(),interval 1 day),'%d'), DATE_FORMAT(date_add(now(),interval 1 day),'%m'), "
    "DATE_FORMAT(date_add(now(),interval 1 day),'%Y'), DATE_FORMAT(date_add(now(),interval 1 day),'%w'),"
    "DATE_FORMAT(now(),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),DATE_FORMAT(now(),'%Y')",
};

// Before the boundary: the work day is yesterday, the issue date today.
constexpr DialectTexts kPaperDateBeforeBoundary = {
    "select getdate()-1, getdate(), datepart(dd,getdate()-1),datepart(dd,getdate()), getdate(), "
    "datepart(dd,getdate()), datepart(mm,getdate()), datepart(yyyy,getdate()), "
    "datepart(dw,getdate()),convert(varchar(3),getdate()),convert(varchar(8),getdate(),108),"
    "datepart(yyyy,getdate()-1)",
    "select to_char(sysdate-1,'dd-mon-yyyy'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate-1, 'dd'), "
    "to_char(sysdate, 'dd'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate, 'dd'), to_char(sysdate, "
    "'mm'), "
    "to_char(sysdate, 'yyyy'), to_char(sysdate,'d'),to_char(sysdate,'mon') from dual",
    "select date_sub(now(),interval 1 day), now(), DATE_FORMAT(date_sub(now(),interval 1 day),'%d'),"
    "DATE_FORMAT(now(),'%d'), now(), DATE_FORMAT(now(),'%d'), DATE_FORMAT(now(),'%m'), "
    "DATE_FORMAT(now(),'%Y'), "
    "DATE_FORMAT(now(),'%w'),DATE_FORMAT(date_sub(now(),interval 1 day),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),"
    "DATE_FORMAT(date_sub(now(),interval 1 day),'%Y')",
};

// An evening paper is made on the day it carries: no shift, whatever the hour (MySQL only).
constexpr const char* kPaperDateEveningMySql =
    "select now(), now(), DATE_FORMAT(now(),'%d'),DATE_FORMAT(now(),'%d'), date_add(now(),interval 0 day), "
    "DATE_FORMAT(date_add(now(),interval 0 day),'%d'), DATE_FORMAT(date_add(now(),interval 0 day),'%m'), "
    "DATE_FORMAT(date_add(now(),interval 0 day),'%Y'), DATE_FORMAT(date_add(now(),interval 0 day),'%w'),"
    "DATE_FORMAT(now(),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),DATE_FORMAT(now(),'%Y')";

// The nine-column statement for a chosen issue date {D} (the work day is the day before; {SHIFT}
// is 1, or 0 for an evening paper under MySQL).
// NOTE: Oracle takes the date as yyyy-mm-dd, the form the page dialog stores.
constexpr DialectTexts kPaperDateFor = {
    "select Convert(datetime,'{D}')-1,Convert(datetime,'{D}'),datepart(dd,Convert(datetime,'{D}')-1),"
    "datepart(dd,Convert(datetime,'{D}')),Convert(datetime,'{D}'),datepart(dd,Convert(datetime,'{D}')),"
    "datepart(mm,Convert(datetime,'{D}')),datepart(yyyy,Convert(datetime,'{D}')),datepart(dw,Convert("
    "datetime,'{D}'))",
    "select to_char(to_date('{D}','yyyy-mm-dd')-1,'dd-mon-yyyy'), "
    "to_char(to_date('{D}','yyyy-mm-dd'),'dd-mon-yyyy'), "
    "to_char(to_date('{D}','yyyy-mm-dd')-1,'dd'), to_char(to_date('{D}','yyyy-mm-dd'),'dd'), "
    "to_char(to_date('{D}','yyyy-mm-dd'),'dd-mon-yyyy'), to_char(to_date('{D}','yyyy-mm-dd'),'dd'), "
    "to_char(to_date('{D}','yyyy-mm-dd'),'mm'), to_char(to_date('{D}','yyyy-mm-dd'),'yyyy'), "
    "to_char(to_date('{D}','yyyy-mm-dd'),'d') from dual",
    "select cast(date_sub('{D}' ,interval {SHIFT} day) as datetime),cast('{D}' as datetime),"
    "DATE_FORMAT(cast(date_sub('{D}' ,interval {SHIFT} day) as datetime),'%d'),DATE_FORMAT(cast('{D}' as "
    "datetime),'%d'),"
    "cast('{D}' as datetime),DATE_FORMAT(cast('{D}' as datetime),'%d'),DATE_FORMAT(cast('{D}' as "
    "datetime),'%m'),"
    "DATE_FORMAT(cast('{D}' as datetime),'%Y'),DATE_FORMAT(cast('{D}' as datetime),'%w')",
};

// The work day now: only Oracle shifts at the boundary.
constexpr DialectTexts kWorkDateFromBoundary = {
    "select getdate()", "select to_char(sysdate,'dd-mon-yyyy') from dual", "select now()"};
constexpr DialectTexts kWorkDateBeforeBoundary = {
    "select getdate()", "select to_char(sysdate-1,'dd-mon-yyyy') from dual", "select now()"};
constexpr DialectTexts kNextWorkDateFromBoundary = {"select getdate()+1",
                                                    "select to_char(sysdate+1,'dd-mon-yyyy') from dual",
                                                    "select date_add(now(),interval 1 day)"};
constexpr DialectTexts kNextWorkDateBeforeBoundary = {"select getdate()+1",
                                                      "select to_char(sysdate,'dd-mon-yyyy') from dual",
                                                      "select date_add(now(),interval 1 day)"};

// NOTE: with no dialect selected the MySQL text runs (the only statement of this kind that does).
constexpr DialectTexts kServerDateTime = {
    "select getdate()", "select to_char(sysdate, 'dd-mon-yyyy hh24:mi:ss') from dual", "select now()"};

// Days from the page date {P} to the issue date {I}; Oracle counts from the work date {W} with the
// database's own datediff1.
// NOTE: SQL Server's datediff counts from its second argument to its third, the same sign as MySQL.
constexpr DialectTexts kDaysFromIssueDate = {
    "select datediff(dd,'{P}','{I}')",
    "select datediff1('',to_date('{W}','dd-mm-yyyy'),to_date('{P}','dd-mm-yyyy')) from dual",
    "select datediff('{I}','{P}')",
};

// NOTE: isdate is SQL Server's own function; the newsroom database provides it under MariaDB, and
// an Oracle newsroom must provide it too: the one form runs in every dialect (with none selected as
// well), and a server without the function answers false through the failed statement.
constexpr const char* kIsServerDate = "Select isdate('{T}')";

constexpr DialectTexts kPaperDayWindow = {
    " and {X}>='{W} 04:00:00'and {X}<'{I} 04:00:00'",
    " and {X}>=to_date('{W} 04:00:00','dd-mon-yyyy hh24:mi:ss') and {X}<to_date('{I} 04:00:00','dd-mon-yyyy "
    "hh24:mi:ss')",
    " and {X}>='{W} 04:00:00'and {X}<'{I} 04:00:00'",
};

// Buffer sizes of the twelve fields, terminating zero included.
constexpr std::array<int, 12> kFieldBuffer = {50, 50, 50, 50, 50, 50, 50, 50, 10, 5, 50, 50};

std::array<std::string*, 12> Fields(PaperDate& d) {
  return {&d.workDate,   &d.today,     &d.workDay,      &d.todayDay,  &d.issueDate, &d.issueDay,
          &d.issueMonth, &d.issueYear, &d.issueWeekday, &d.monthName, &d.timeOfDay, &d.workYear};
}

// The length a date field is cut at: "05-dec-2026" or "2026-12-05".
size_t DateLength(const DbDialect& dialect) { return dialect == DbDialect::kOracle ? 11 : 10; }

std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

int ReadServerHour() {
  std::string text = HourQueryText(State().dialect);
  if (text.empty()) return 0;
  std::string hour;
  db::Statement s(db::MainConnection(), "C21");
  s.Execute(text);
  s.BindText(1, &hour, 10);
  s.Fetch();
  return HourFromText(hour);
}

// Runs a date statement and fills the first `columns` fields of a copy of `from`, then cuts fields
// 1, 2 and 5.
PaperDate FillFields(const PaperDate& from, const std::string& text, int columns) {
  if (text.empty()) return from;
  PaperDate fetched = from;
  auto targets = Fields(fetched);
  db::Statement s(db::MainConnection(), "C22");
  s.Execute(text);
  for (int i = 0; i < columns; ++i)
    s.BindText(i + 1, targets[static_cast<size_t>(i)], kFieldBuffer[static_cast<size_t>(i)]);
  s.Fetch();
  size_t length = DateLength(State().dialect);
  fetched.workDate = Cut(fetched.workDate, length);
  fetched.today = Cut(fetched.today, length);
  fetched.issueDate = Cut(fetched.issueDate, length);
  return fetched;
}

std::string SingleDate(const std::string& text) {
  if (text.empty()) return std::string();
  std::string value;
  db::Statement s(db::MainConnection(), "C22");
  s.Execute(text);
  s.BindText(1, &value, 50);
  s.Fetch();
  return value;
}

}  // namespace

// ---- Texts ----------------------------------------------------------------------------------------

bool IsEveningPaper(const std::string& pubType) {
  static constexpr std::string_view kEvening = "evening";
  if (pubType.size() != kEvening.size()) return false;
  for (size_t i = 0; i < pubType.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(pubType[i])) != kEvening[i]) return false;
  }
  return true;
}

std::string HourQueryText(const DbDialect& dialect) { return std::string(Pick(kHourQuery, dialect)); }

int HourFromText(const std::string& text) { return std::atoi(text.c_str()); }

std::string PaperDateText(const DbDialect& dialect, int hour, bool evening) {
  if (dialect == DbDialect::kMySql && evening) return kPaperDateEveningMySql;
  return std::string(
      Pick(hour >= kDayBoundaryHour ? kPaperDateFromBoundary : kPaperDateBeforeBoundary, dialect));
}

std::string PaperDateForText(const DbDialect& dialect, bool evening, const std::string& issueDate) {
  return Fill(Pick(kPaperDateFor, dialect), {{"D", SqlLiteralFor(dialect, issueDate)},
                                             {"SHIFT", dialect == DbDialect::kMySql && evening ? "0" : "1"}});
}

std::string WorkDateNowText(const DbDialect& dialect, int hour) {
  return std::string(
      Pick(hour >= kDayBoundaryHour ? kWorkDateFromBoundary : kWorkDateBeforeBoundary, dialect));
}

std::string NextWorkDateNowText(const DbDialect& dialect, int hour) {
  return std::string(
      Pick(hour >= kDayBoundaryHour ? kNextWorkDateFromBoundary : kNextWorkDateBeforeBoundary, dialect));
}

std::string ServerDateTimeText(const DbDialect& dialect) {
  DbDialect chosen = dialect;
  if (chosen != DbDialect::kOracle && chosen != DbDialect::kSqlServer) chosen = DbDialect::kMySql;
  return std::string(Pick(kServerDateTime, chosen));
}

std::string DaysFromIssueDateText(const DbDialect& dialect, const PaperDate& date,
                                  const std::string& pageDate) {
  return Fill(Pick(kDaysFromIssueDate, dialect), {{"P", SqlLiteralFor(dialect, pageDate)},
                                                  {"I", SqlLiteralFor(dialect, date.issueDate)},
                                                  {"W", SqlLiteralFor(dialect, date.workDate)}});
}

std::string IsServerDateText(const DbDialect& dialect, const std::string& text) {
  return Fill(kIsServerDate, {{"T", SqlLiteralFor(dialect, text)}});
}

std::string PaperDayWindowFor(const DbDialect& dialect, const PaperDate& date, const std::string& column) {
  // The window has two forms only: Oracle's, and the plain one every other server takes.
  DbDialect chosen = dialect == DbDialect::kOracle ? dialect : DbDialect::kMySql;
  return Fill(Pick(kPaperDayWindow, chosen), {{"X", column},
                                              {"W", SqlLiteralFor(dialect, date.workDate)},
                                              {"I", SqlLiteralFor(dialect, date.issueDate)}});
}

// ---- Operations -----------------------------------------------------------------------------------

PaperDate PaperDateNow() {
  const DbDialect& dialect = State().dialect;
  if (dialect == DbDialect::kNone) return State().paperDate;
  int hour = ReadServerHour();
  State().paperDate =
      FillFields(State().paperDate, PaperDateText(dialect, hour, IsEveningPaper(State().startup.pubType)),
                 dialect == DbDialect::kOracle ? 10 : 12);
  return State().paperDate;
}

PaperDate PaperDateFor(const std::string& issueDate) {
  const DbDialect& dialect = State().dialect;
  return FillFields(State().paperDate,
                    PaperDateForText(dialect, IsEveningPaper(State().startup.pubType), issueDate), 9);
}

void LoadPaperDate() { PaperDateNow(); }

void LoadPaperDateFor(const std::string& issueDate) { State().paperDate = PaperDateFor(issueDate); }

std::string WorkDateNow() {
  const DbDialect& dialect = State().dialect;
  if (dialect == DbDialect::kNone) return std::string();
  return Cut(SingleDate(WorkDateNowText(dialect, ReadServerHour())), DateLength(dialect));
}

std::string NextWorkDateNow() {
  const DbDialect& dialect = State().dialect;
  // Like ServerDateTime, every value other than Oracle and SQL Server counts as MySQL here.
  DbDialect chosen =
      (dialect == DbDialect::kOracle || dialect == DbDialect::kSqlServer) ? dialect : DbDialect::kMySql;
  std::string text =
      NextWorkDateNowText(chosen, chosen == DbDialect::kOracle ? ReadServerHour() : kDayBoundaryHour);
  return Cut(SingleDate(text), DateLength(chosen));
}

std::string ServerDateTime() { return Cut(SingleDate(ServerDateTimeText(State().dialect)), 49); }

void DaysFromIssueDate(const std::string& pageDate) {
  std::string text = DaysFromIssueDateText(State().dialect, State().paperDate, pageDate);
  if (text.empty()) return;
  std::string days;
  db::Statement s(db::MainConnection(), "C22");
  s.Execute(text);
  s.BindText(1, &days, 10);
  s.Fetch();
  State().paperDate.pageDateOffset = std::atoi(days.c_str());
}

bool IsServerDate(const std::string& text) {
  std::string statement = IsServerDateText(State().dialect, text);
  if (statement.empty()) return false;
  DbConnection connection;
  if (!db::OpenConnection(&connection)) return false;
  uint32_t value = 0;
  int16_t rc = db::kSqlError;
  {
    db::Statement s(connection.connection, "TC1");
    if (s.Execute(statement) != db::kSqlError) {
      s.Bind(1, &value);
      rc = s.Fetch();
    }
  }
  db::CloseConnection(&connection);
  return (rc == db::kSqlSuccess || rc == db::kSqlSuccessWithInfo) && value != 0;
}

std::string PaperDayWindow(const std::string& column) {
  return PaperDayWindowFor(State().dialect, State().paperDate, column);
}

}  // namespace folio
