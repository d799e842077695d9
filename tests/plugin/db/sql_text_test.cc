// Statement texts of the three dialects, checked as text: no server runs Oracle or SQL Server here.
#include "plugin/db/sql_text.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/base/state.h"
#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"

namespace folio {
namespace {

// Short names for the four dialects keep the case tables below readable; kNone, with no dialect
// chosen, is checked against every text function as well.
constexpr DbDialect kOracle = DbDialect::kOracle;
constexpr DbDialect kSqlServer = DbDialect::kSqlServer;
constexpr DbDialect kMySql = DbDialect::kMySql;
constexpr DbDialect kNone = DbDialect::kNone;

// Used only to label failing cases; any value that is not one of the three named dialects prints
// as "none".
const char* Name(const DbDialect& d) {
  return d == kOracle ? "Oracle" : d == kSqlServer ? "SQL Server" : d == kMySql ? "MySQL" : "none";
}

// MySQL doubles both quotes and backslashes, Oracle and SQL Server double only quotes. For
// example, backslash-quote becomes two backslashes and two quotes on MySQL. A value is cut at its
// first NUL byte ("cut\0here" gives "cut"), high bytes pass through unchanged, and kNone takes the
// MySQL rule of doubling both.
TEST(SqlLiteral, QuotesAndBackslashesPerDialect) {
  struct Case {
    DbDialect dialect;
    std::string value;
    std::string literal;
  } cases[] = {
      {kMySql, "plain", "plain"},
      {kMySql, "O'Brien", "O''Brien"},
      {kMySql, "a\\b", "a\\\\b"},
      {kMySql, "trailing\\", "trailing\\\\"},
      {kMySql, "\\'", "\\\\''"},
      {kMySql, "' or '1'='1", "'' or ''1''=''1"},
      {kMySql, std::string("cut\0here", 8), "cut"},
      {kMySql, "\xe9\xff\x80", "\xe9\xff\x80"},
      {kNone, "a\\'b", "a\\\\''b"},  // no dialect: the rule that is safe everywhere
      {kOracle, "O'Brien", "O''Brien"},
      {kOracle, "a\\b\\", "a\\b\\"},
      {kSqlServer, "' or '1'='1", "'' or ''1''=''1"},
      {kSqlServer, "a\\b", "a\\b"},
  };
  // The dialect and the input are streamed into the failure message so that a failing row names
  // itself.
  for (const Case& c : cases) {
    EXPECT_EQ(db::SqlLiteralFor(c.dialect, c.value), c.literal) << Name(c.dialect) << " " << c.value;
  }
}

// With backslashIsText set, MySQL and kNone double only the quotes and keep each backslash as it
// is; the flag is set on the state held by a ScopedState, as in DbTest.
TEST(SqlLiteral, MariaDbReadingBackslashesAsTextDoublesQuotesOnly) {
  ScopedState state;
  State().db.backslashIsText = true;
  EXPECT_EQ(db::SqlLiteralFor(kMySql, "a\\'b\\"), "a\\''b\\");
  EXPECT_EQ(db::SqlLiteralFor(kNone, "\\'"), "\\''");
}

// Leading spaces are skipped, a leading plus sign and leading zeros are dropped, and reading stops
// at the first non-digit. Input with no digits gives "0", and "-0" gives "0". So "3 or 1=1" and
// "1;drop table x" reach a statement only as 3 and 1.
TEST(SqlNumber, OnlyTheLeadingNumberEntersAStatement) {
  struct Case {
    const char* text;
    const char* number;
  } cases[] = {
      {"3", "3"},   {"  12", "12"}, {"007", "7"}, {"0", "0"},  {"-4", "-4"},      {"+5", "5"},
      {"", "0"},    {"abc", "0"},   {"-", "0"},   {"3A", "3"}, {"3 or 1=1", "3"}, {"1;drop table x", "1"},
      {"10", "10"}, {"-0", "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(db::SqlNumber(c.text), c.number) << c.text;
}

// Every {A} becomes 1. The value "{A}" given for B stays as written because the output is not
// scanned again, and the slot {C}, which has no value, is left in place.
TEST(Fill, SlotsAreFilledOnceAndValuesAreNotScannedAgain) {
  EXPECT_EQ(db::Fill("a={A} b={B} a={A} {C}", {{"A", "1"}, {"B", "{A}"}}), "a=1 b={A} a=1 {C}");
}

// The clock statements as the system has always issued them, for each dialect and both sides of
// 04:00. SQL Server carries two more columns (time of day, year of the work day) in the pattern
// of MySQL.
TEST(PaperDateText, ClockStatementsByDialectHourAndPaper) {
  // From 04:00 on, the work day is today and the next day is tomorrow (interval 1 day). The cases
  // at hours 4 and 23 expect this text.
  const std::string mySqlFrom =
      "select now(), now(), DATE_FORMAT(now(),'%d'),DATE_FORMAT(now(),'%d'), date_add(now(),interval 1 day), "
      "DATE_FORMAT(date_add(now(),interval 1 day),'%d'), DATE_FORMAT(date_add(now(),interval 1 day),'%m'), "
      "DATE_FORMAT(date_add(now(),interval 1 day),'%Y'), DATE_FORMAT(date_add(now(),interval 1 day),'%w'),"
      "DATE_FORMAT(now(),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),DATE_FORMAT(now(),'%Y')";
  // Before 04:00, the work day is yesterday (date_sub) and the issue day is today, and the month
  // name and year are taken from yesterday. Hours 3 and 0 expect this text.
  const std::string mySqlBefore =
      "select date_sub(now(),interval 1 day), now(), DATE_FORMAT(date_sub(now(),interval 1 day),'%d'),"
      "DATE_FORMAT(now(),'%d'), now(), DATE_FORMAT(now(),'%d'), DATE_FORMAT(now(),'%m'), "
      "DATE_FORMAT(now(),'%Y'), "
      "DATE_FORMAT(now(),'%w'),DATE_FORMAT(date_sub(now(),interval 1 "
      "day),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),"
      "DATE_FORMAT(date_sub(now(),interval 1 day),'%Y')";
  // The evening paper uses interval 0 day, so its issue day is today at any hour, as the cases at
  // hours 3 and 12 show.
  const std::string mySqlEvening =
      "select now(), now(), DATE_FORMAT(now(),'%d'),DATE_FORMAT(now(),'%d'), date_add(now(),interval 0 day), "
      "DATE_FORMAT(date_add(now(),interval 0 day),'%d'), DATE_FORMAT(date_add(now(),interval 0 day),'%m'), "
      "DATE_FORMAT(date_add(now(),interval 0 day),'%Y'), DATE_FORMAT(date_add(now(),interval 0 day),'%w'),"
      "DATE_FORMAT(now(),'%b'),DATE_FORMAT(now(),'%H:%i:%s'),DATE_FORMAT(now(),'%Y')";
  // The Oracle text has no time-of-day or year columns and reads from dual.
  const std::string oracleFrom =
      "select to_char(sysdate,'dd-mon-yyyy'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate, 'dd'), "
      "to_char(sysdate, 'dd'), to_char(sysdate+1, 'dd-mon-yyyy'), to_char(sysdate+1, 'dd'), "
      "to_char(sysdate+1, "
      "'mm'), to_char(sysdate+1,'yyyy') , to_char(sysdate+1,'d'),to_char(sysdate,'mon') from dual";
  // Before 04:00 on Oracle, the work day is sysdate-1 and the issue day is sysdate.
  const std::string oracleBefore =
      "select to_char(sysdate-1,'dd-mon-yyyy'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate-1, 'dd'), "
      "to_char(sysdate, 'dd'), to_char(sysdate, 'dd-mon-yyyy'), to_char(sysdate, 'dd'), to_char(sysdate, "
      "'mm'), "
      "to_char(sysdate, 'yyyy'), to_char(sysdate,'d'),to_char(sysdate,'mon') from dual";
  // SQL Server moves by whole days with getdate()+1 and takes the time of day from convert style
  // 108.
  const std::string sqlServerFrom =
      "select getdate(), getdate(), datepart(dd,getdate()),datepart(dd,getdate()), getdate()+1, "
      "datepart(dd,getdate()+1), datepart(mm,getdate()+1), datepart(yyyy,getdate()+1), "
      "datepart(dw,getdate()+1),convert(varchar(3),getdate()),convert(varchar(8),getdate(),108),"
      "datepart(yyyy,getdate())";
  // The last column is the year of getdate()-1, the year of the work day, so the columns before
  // 04:00 still agree across a new year.
  const std::string sqlServerBefore =
      "select getdate()-1, getdate(), datepart(dd,getdate()-1),datepart(dd,getdate()), getdate(), "
      "datepart(dd,getdate()), datepart(mm,getdate()), datepart(yyyy,getdate()), "
      "datepart(dw,getdate()),convert(varchar(3),getdate()),convert(varchar(8),getdate(),108),"
      "datepart(yyyy,getdate()-1)";
  // A row holds the dialect, the server hour, whether the paper is the evening one, and the exact
  // text expected back.
  struct Case {
    DbDialect dialect;
    int hour;
    bool evening;
    std::string text;
  } cases[] = {
      {kMySql, 4, false, mySqlFrom},          {kMySql, 23, false, mySqlFrom},
      {kMySql, 3, false, mySqlBefore},        {kMySql, 0, false, mySqlBefore},
      {kMySql, 3, true, mySqlEvening},        {kMySql, 12, true, mySqlEvening},
      {kOracle, 4, false, oracleFrom},        {kOracle, 3, false, oracleBefore},
      {kOracle, 3, true, oracleBefore},  // the evening paper is a MySQL matter only
      {kSqlServer, 4, false, sqlServerFrom},  {kSqlServer, 3, false, sqlServerBefore},
      {kSqlServer, 3, true, sqlServerBefore}, {kNone, 12, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaperDateText(c.dialect, c.hour, c.evening), c.text)
        << Name(c.dialect) << " hour " << c.hour << (c.evening ? " evening" : "");
  }
}

// An hour that cannot be read, empty or not a number, counts as 0. PaperDateText treats hour 0 as
// before 04:00, so such an hour falls on the previous work day.
TEST(PaperDateText, HourQueryAndItsReading) {
  EXPECT_EQ(HourQueryText(kSqlServer), "select datepart(hh,getdate())");
  EXPECT_EQ(HourQueryText(kOracle), "select to_char(sysdate, 'hh24') from dual");
  EXPECT_EQ(HourQueryText(kMySql), "select DATE_FORMAT(now(),'%H')");
  EXPECT_EQ(HourQueryText(kNone), "");
  struct Case {
    const char* text;
    int hour;
  } cases[] = {{"03", 3}, {"04", 4}, {"23", 23}, {"", 0}, {"xx", 0}};
  for (const Case& c : cases) EXPECT_EQ(HourFromText(c.text), c.hour) << c.text;
}

// With a chosen issue date, the work day is that date minus one day. Every date enters the text as
// a quoted literal, never as the server clock.
TEST(PaperDateText, ChosenIssueDateEntersEveryPlaceAsALiteral) {
  EXPECT_EQ(
      PaperDateForText(kSqlServer, false, "2026-12-05"),
      "select Convert(datetime,'2026-12-05')-1,Convert(datetime,'2026-12-05'),datepart(dd,Convert(datetime,"
      "'2026-12-05')-1),datepart(dd,Convert(datetime,'2026-12-05')),Convert(datetime,'2026-12-05'),datepart("
      "dd,"
      "Convert(datetime,'2026-12-05')),datepart(mm,Convert(datetime,'2026-12-05')),datepart(yyyy,Convert("
      "datetime,'2026-12-05')),datepart(dw,Convert(datetime,'2026-12-05'))");
  const std::string mySqlMorning =
      "select cast(date_sub('2026-12-05' ,interval 1 day) as datetime),cast('2026-12-05' as datetime),"
      "DATE_FORMAT(cast(date_sub('2026-12-05' ,interval 1 day) as "
      "datetime),'%d'),DATE_FORMAT(cast('2026-12-05' as "
      "datetime),'%d'),cast('2026-12-05' as datetime),DATE_FORMAT(cast('2026-12-05' as "
      "datetime),'%d'),DATE_FORMAT("
      "cast('2026-12-05' as datetime),'%m'),DATE_FORMAT(cast('2026-12-05' as "
      "datetime),'%Y'),DATE_FORMAT(cast("
      "'2026-12-05' as datetime),'%w')";
  EXPECT_EQ(PaperDateForText(kMySql, false, "2026-12-05"), mySqlMorning);
  // The evening text is the morning one with each "interval 1 day" turned into "interval 0 day".
  // Offset 9 is the digit after "interval ", and each match that is changed no longer matches, so
  // the loop ends.
  std::string mySqlEvening = mySqlMorning;
  for (size_t at; (at = mySqlEvening.find("interval 1 day")) != std::string::npos;)
    mySqlEvening[at + 9] = '0';
  EXPECT_EQ(PaperDateForText(kMySql, true, "2026-12-05"), mySqlEvening);
  // Oracle takes the chosen date too (yyyy-mm-dd), whatever the hour.
  std::string oracle = PaperDateForText(kOracle, false, "2026-12-05");
  // Oracle builds every date from to_date with the yyyy-mm-dd pattern and never reads sysdate,
  // whatever the hour.
  EXPECT_EQ(oracle.find("sysdate"), std::string::npos);
  EXPECT_EQ(oracle.substr(0, 62), "select to_char(to_date('2026-12-05','yyyy-mm-dd')-1,'dd-mon-yy");
  EXPECT_NE(oracle.find(" from dual"), std::string::npos);

  // A hostile date stays one literal in each of its places.
  struct Case {
    // places is the number of date columns, nine in each dialect, where the chosen date must
    // appear as one whole literal.
    DbDialect dialect;
    const char* literal;
    size_t places;
  } hostile[] = {{kMySql, "'x'' or ''1''=''1\\\\'", 9},
                 {kSqlServer, "'x'' or ''1''=''1\\'", 9},
                 {kOracle, "'x'' or ''1''=''1\\'", 9}};
  for (const Case& c : hostile) {
    std::string text = PaperDateForText(c.dialect, false, "x' or '1'='1\\");
    size_t n = 0;
    // Each search starts one past the last match, so overlapping matches are counted as well.
    for (size_t at = text.find(c.literal); at != std::string::npos; at = text.find(c.literal, at + 1)) ++n;
    EXPECT_EQ(n, c.places) << Name(c.dialect) << ": " << text;
  }
  EXPECT_EQ(PaperDateForText(kNone, false, "2026-12-05"), "");
}

// SQL Server and MySQL ignore the hour, which is why hours 2 and 5 give the same text. Oracle
// moves back one day before 04:00.
TEST(PaperDateText, SingleDateStatements) {
  struct Case {
    DbDialect dialect;
    int hour;
    const char* workDate;
    const char* nextWorkDate;
  } cases[] = {
      {kSqlServer, 2, "select getdate()", "select getdate()+1"},
      {kSqlServer, 5, "select getdate()", "select getdate()+1"},
      {kOracle, 2, "select to_char(sysdate-1,'dd-mon-yyyy') from dual",
       "select to_char(sysdate,'dd-mon-yyyy') from dual"},
      {kOracle, 4, "select to_char(sysdate,'dd-mon-yyyy') from dual",
       "select to_char(sysdate+1,'dd-mon-yyyy') from dual"},
      {kMySql, 2, "select now()", "select date_add(now(),interval 1 day)"},
      {kMySql, 5, "select now()", "select date_add(now(),interval 1 day)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorkDateNowText(c.dialect, c.hour), c.workDate) << Name(c.dialect) << " " << c.hour;
    EXPECT_EQ(NextWorkDateNowText(c.dialect, c.hour), c.nextWorkDate) << Name(c.dialect) << " " << c.hour;
  }
  // Without a dialect, the server time is asked for in the MySQL form.
  EXPECT_EQ(ServerDateTimeText(kSqlServer), "select getdate()");
  EXPECT_EQ(ServerDateTimeText(kOracle), "select to_char(sysdate, 'dd-mon-yyyy hh24:mi:ss') from dual");
  EXPECT_EQ(ServerDateTimeText(kMySql), "select now()");
  EXPECT_EQ(ServerDateTimeText(kNone), "select now()");
}

// Oracle counts from the work date through datediff1 with dd-mm-yyyy patterns, while MySQL and SQL
// Server count from the issue date. On MySQL, a quote in the page date is doubled, so the date
// stays one literal.
TEST(PaperDateText, DayDifferenceAndDateCheck) {
  PaperDate date;
  date.workDate = "04-dec-2026";
  date.issueDate = "2026-12-05";
  EXPECT_EQ(DaysFromIssueDateText(kOracle, date, "03-12-2026"),
            "select datediff1('',to_date('04-dec-2026','dd-mm-yyyy'),to_date('03-12-2026','dd-mm-yyyy')) "
            "from dual");
  EXPECT_EQ(DaysFromIssueDateText(kMySql, date, "2026-12-03"), "select datediff('2026-12-05','2026-12-03')");
  // SQL Server counts from its second argument to its third: page date to issue date, as MySQL.
  EXPECT_EQ(DaysFromIssueDateText(kSqlServer, date, "2026-12-03"),
            "select datediff(dd,'2026-12-03','2026-12-05')");
  EXPECT_EQ(DaysFromIssueDateText(kMySql, date, "2026-12-03' or '1"),
            "select datediff('2026-12-05','2026-12-03'' or ''1')");

  // The MySQL check doubles both the backslash and the quote in the date it is given.
  EXPECT_EQ(IsServerDateText(kSqlServer, "12-05-2026"), "Select isdate('12-05-2026')");
  EXPECT_EQ(IsServerDateText(kMySql, "12-05-2026\\'"), "Select isdate('12-05-2026\\\\''')");
  // One form in every dialect: the check always asks the server.
  EXPECT_EQ(IsServerDateText(kOracle, "12-05-2026"), "Select isdate('12-05-2026')");
  EXPECT_EQ(IsServerDateText(kNone, "12-05-2026"), "Select isdate('12-05-2026')");
}

// The window runs from the work date at 04:00, included, to the issue date at 04:00, left out.
// Oracle needs dd-mon-yyyy dates for its to_date pattern.
TEST(PaperDateText, WindowOfTheWorkDay) {
  PaperDate date;
  date.workDate = "2026-12-04";
  date.issueDate = "2026-12-05";
  const std::string plain =
      " and PageStartTime>='2026-12-04 04:00:00'and PageStartTime<'2026-12-05 04:00:00'";
  EXPECT_EQ(PaperDayWindowFor(kMySql, date, "PageStartTime"), plain);
  EXPECT_EQ(PaperDayWindowFor(kSqlServer, date, "PageStartTime"), plain);
  EXPECT_EQ(PaperDayWindowFor(kNone, date, "PageStartTime"), plain);
  date.workDate = "04-dec-2026";
  date.issueDate = "05-dec-2026";
  EXPECT_EQ(PaperDayWindowFor(kOracle, date, "TDate"),
            " and TDate>=to_date('04-dec-2026 04:00:00','dd-mon-yyyy hh24:mi:ss') and "
            "TDate<to_date('05-dec-2026 04:00:00','dd-mon-yyyy hh24:mi:ss')");
}

// The whole word must match, in any mix of capitals; a trailing space or a shorter prefix does not
// count.
TEST(PaperDateText, EveningInAnyCapitals) {
  for (const char* yes : {"Evening", "evening", "EVENING", "eVeNiNg"})
    EXPECT_TRUE(IsEveningPaper(yes)) << yes;
  for (const char* no : {"Morning", "", "Evening ", "Eve"}) EXPECT_FALSE(IsEveningPaper(no)) << no;
}

// An empty password gives "Password is null" instead of a comparison with an empty literal. Quotes
// are doubled everywhere, and backslashes are doubled only on MySQL.
TEST(LoginText, UserCodeAndPasswordAreLiterals) {
  const std::string head =
      "select EmployeeCode, Groupcode,(select layoutversion from versiondetails) from employee where "
      "UserCode='";
  struct Case {
    DbDialect dialect;
    const char* userCode;
    const char* password;
    std::string tail;
  } cases[] = {
      {kMySql, "demo@newsroom", "demo", "demo@newsroom' and Password='demo'"},
      {kMySql, "demo@newsroom", "", "demo@newsroom' and Password is null"},
      {kMySql, "o'brien@newsroom", "' or '1'='1", "o''brien@newsroom' and Password=''' or ''1''=''1'"},
      {kMySql, "demo@newsroom", "pass\\", "demo@newsroom' and Password='pass\\\\'"},
      {kSqlServer, "demo@newsroom", "pass\\", "demo@newsroom' and Password='pass\\'"},
      {kOracle, "x'@newsroom", "", "x''@newsroom' and Password is null"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoginText(c.dialect, c.userCode, c.password), head + c.tail) << c.password;
}

// The permission check exists only for MySQL; Oracle and SQL Server get an empty text. The
// functions that take numeric codes write them in bare, and employee codes go in as quoted
// literals.
TEST(RightsText, PermissionAndComposingRights) {
  EXPECT_EQ(PermissionText(kMySql, "E'1"),
            "select permissioncode from userpermissions where employeecode='E''1' and permissioncode='Ci'");
  EXPECT_EQ(PermissionText(kOracle, "E001"), "");
  EXPECT_EQ(PermissionText(kSqlServer, "E001"), "");
  EXPECT_EQ(
      EmployeeEditionsText(kMySql, "E001"),
      "select editioncode,description from editions where editioncode in(select distinct(EdorsupCode)from "
      "layoutcomposingright where Cperson='E001') order by description");
  EXPECT_EQ(EmployeeEditionCodesText(kSqlServer, "E'1"),
            "select distinct(EdorsupCode)from layoutcomposingright where Cperson='E''1'");
  EXPECT_EQ(EditionDescriptionText(2), "Select Description from editions where EditionCode=2");
  EXPECT_EQ(DefaultPageCodeText(1),
            "Select Pagecode from editionpages where EditionCode=1 and Isdefault='y'");
  EXPECT_EQ(EmployeePagesText(kMySql, "E001", 1, 2),
            "Select PageNo from layoutcomposingright where CPerson='E001' and EdorsupCode=1 and Pagecode=2");
}

// The page id is read through its leading number, so "3 or 1=1" enters as pageno=3.
TEST(LookupText, PageIdEntersAsANumber) {
  EXPECT_EQ(
      db::LogicalPageNumberText(1, "3"),
      "select logicalpageno from layoutpagedummy  where editioncode=1 and pageno=3 and pagecode=(select "
      "pagecode from editionpages where editioncode=1 and isdefault='y')");
  EXPECT_NE(db::LogicalPageNumberText(1, "3 or 1=1").find("pageno=3 and pagecode"), std::string::npos);
  EXPECT_EQ(db::EditionPageCountText(7),
            "select noofpages from editionpages a, pagecodes b where a.pagecode=b.pagecode  and "
            "a.editioncode=7 and "
            "a.pagecode=(select pagecode from editionpages where editioncode=7 and isdefault='y')");
}

}  // namespace
}  // namespace folio
