// The pure parts of opening a page: the chosen date, the weekday of the daily dummy, the file names
// and the long date of the date placeholders.
#include "plugin/pages/open_page.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"

namespace folio {
namespace {

// A morning paper (evening false) is issued the day after the work date and an evening paper on
// the work date itself, so 31/12/2025 in the morning rolls both month and year to 2026-01-01,
// while the leap-year rows check February's end: 2024 and 2000 have a 29th, 2025 and 2100 do not.
TEST(ChosenDateTest, IssueDateByPublicationType) {
  static const struct {
    int day, month, year;
    bool evening;
    const char* workDate;
    const char* issueDate;
  } kCases[] = {
      {5, 12, 2026, false, "2026-12-05", "2026-12-06"},
      {5, 12, 2026, true, "2026-12-05", "2026-12-05"},
      {31, 12, 2025, false, "2025-12-31", "2026-01-01"},  // year end
      {31, 12, 2025, true, "2025-12-31", "2025-12-31"},
      {28, 2, 2024, false, "2024-02-28", "2024-02-29"},  // leap year
      {29, 2, 2024, false, "2024-02-29", "2024-03-01"},
      {28, 2, 2025, false, "2025-02-28", "2025-03-01"},  // common year
      {28, 2, 2100, false, "2100-02-28", "2100-03-01"},  // century, not leap
      {29, 2, 2000, false, "2000-02-29", "2000-03-01"},  // 400-year leap
      {30, 4, 2026, false, "2026-04-30", "2026-05-01"},  // 30-day month end
      {1, 1, 2026, false, "2026-01-01", "2026-01-02"},
  };
  for (const auto& c : kCases) {
    ChosenDates dates;
    // ASSERT rather than EXPECT: a refused valid date leaves `dates` unset, so the comparisons
    // below would only add noise.
    ASSERT_TRUE(ChosenDate(c.day, c.month, c.year, c.evening, &dates)) << c.workDate;
    EXPECT_EQ(dates.workDate, c.workDate);
    EXPECT_EQ(dates.issueDate, c.issueDate) << c.workDate << (c.evening ? " evening" : " morning");
  }
}

// Each row is a day the calendar lacks: 31 April, 29 February in the common year 2025, 30 February
// even in a leap year, day 0, day 32 and month 13.
TEST(ChosenDateTest, DaysTheMonthDoesNotHaveAreRefused) {
  static const struct {
    int day, month, year;
  } kCases[] = {{31, 4, 2026}, {29, 2, 2025}, {30, 2, 2024}, {0, 5, 2026}, {32, 1, 2026}, {1, 13, 2026}};
  for (const auto& c : kCases) {
    ChosenDates dates;
    EXPECT_FALSE(ChosenDate(c.day, c.month, c.year, false, &dates)) << c.day << "/" << c.month;
  }
}

// MySQL's weekday text already runs 0 for Sunday to 6 for Saturday and passes through; SQL Server
// and Oracle give 1 to 7, so "1" becomes 0 and "7" becomes 6.
TEST(PageDayTest, MySqlWeekdayIsAlreadyZeroBased) {
  DbDialect mySql;
  mySql.mySql = true;
  DbDialect sqlServer;
  sqlServer.sqlServer = true;
  DbDialect oracle;
  oracle.oracle = true;
  EXPECT_EQ(PageDayNumber(mySql, "0"), 0);  // Sunday
  EXPECT_EQ(PageDayNumber(mySql, "6"), 6);  // Saturday
  EXPECT_EQ(PageDayNumber(sqlServer, "1"), 0);
  EXPECT_EQ(PageDayNumber(sqlServer, "7"), 6);
  EXPECT_EQ(PageDayNumber(oracle, "7"), 6);
}

// A built name is day, month and year run together, the short name, then the page padded to two
// digits: "06", "12", "2026", "CTY", "3" give 06122026-CTY-03.lyd; an imported name of "kel" or
// empty falls back to the built name, while Imported-03.lyd is used as it stands.
TEST(PageFileNameTest, NamesAndSafetyCopies) {
  PaperDate mySql;
  mySql.issueDay = "06";
  mySql.issueMonth = "12";
  mySql.issueYear = "2026";
  PaperDate sqlServer = mySql;
  sqlServer.issueDay = "6";
  static const struct {
    const PaperDate* date;
    const char* page;
    const char* imported;
    const char* expected;
  } kCases[] = {
      {&mySql, "3", "kel", "06122026-CTY-03.lyd"},         {&mySql, "12", "kel", "06122026-CTY-12.lyd"},
      {&sqlServer, "3", "kel", "6122026-CTY-03.lyd"},  // SQL Server has no leading zero
      {&mySql, "3", "Imported-03.lyd", "Imported-03.lyd"}, {&mySql, "3", "", "06122026-CTY-03.lyd"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PageFileName(*c.date, "CTY", c.page, c.imported), c.expected);
  }
  EXPECT_EQ(SafetyCopyName("06122026-CTY-03.lyd", "10:00:05"), "06122026-CTY-03-10010-00-05.lyd");
}

// The same statement is checked for the null function of each dialect, the page and page-day
// numbers it embeds, and, when the last argument is false, the absence of the editions join and
// its short-name column.
TEST(PageStatementTest, DialectsDifferInTheNullFunction) {
  DbDialect mySql;
  mySql.mySql = true;
  DbDialect sqlServer;
  sqlServer.sqlServer = true;
  std::string my = PageStatementText(mySql, "1", "3", "2026-12-05", 0, true);
  EXPECT_NE(my.find("ifnull((select pagename from pageimporttable"), std::string::npos);
  EXPECT_NE(my.find("sdate='2026-12-05'),'kel') from layoutpagedummy a, editionpages b,layoutdailypagedummy "
                    "c,editions d"),
            std::string::npos);
  EXPECT_NE(my.find(" and a.pageno=3 and c.pageno=3 and c.pageday=0"), std::string::npos);
  EXPECT_NE(PageStatementText(sqlServer, "1", "3", "2026-12-05", 6, true).find("isnull("), std::string::npos);
  std::string switched = PageStatementText(mySql, "1", "3", "2026-12-05", 0, false);
  EXPECT_EQ(switched.find("edshortname"), std::string::npos);
  EXPECT_EQ(switched.find("editions d"), std::string::npos);
  // A page number is a number slot: nothing typed after it reaches the statement.
  EXPECT_NE(PageStatementText(mySql, "1", "3 or 1=1", "2026-12-05", 0, true).find("a.pageno=3 and"),
            std::string::npos);
}

}  // namespace
}  // namespace folio
