// The pure parts of opening a page: the chosen date, the weekday of the daily dummy, the file names
// and folders (names from the database that would leave their folder among them), the page
// statements.
#include "plugin/pages/page_paths.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"
#include "plugin/pages/page_statements.h"

namespace folio {
namespace {

// ChosenDate writes the picked day as workDate. The issue date is the next calendar day for a
// morning paper (evening false) and the same day for an evening paper. The rows cross a month end,
// a year end and February under each leap rule: 2024 and 2000 are leap years, 2025 and 2100 are
// not.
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
    // ASSERT ends the test on a refusal, because the dates would then be unset and the checks
    // below meaningless.
    ASSERT_TRUE(ChosenDate(c.day, c.month, c.year, c.evening, &dates)) << c.workDate;
    EXPECT_EQ(dates.workDate, c.workDate);
    EXPECT_EQ(dates.issueDate, c.issueDate) << c.workDate << (c.evening ? " evening" : " morning");
  }
}

// A day outside the month's length, a day of 0, or a month outside 1..12 is refused. For example,
// 29/2/2025 fails because 2025 is a common year, and 30/2/2024 fails even though 2024 is a leap
// year.
TEST(ChosenDateTest, DaysTheMonthDoesNotHaveAreRefused) {
  static const struct {
    int day, month, year;
  } kCases[] = {{31, 4, 2026}, {29, 2, 2025}, {30, 2, 2024}, {0, 5, 2026}, {32, 1, 2026}, {1, 13, 2026}};
  for (const auto& c : kCases) {
    ChosenDates dates;
    EXPECT_FALSE(ChosenDate(c.day, c.month, c.year, false, &dates)) << c.day << "/" << c.month;
  }
}

// PageDayNumber turns the weekday string read from the database into 0..6. MySQL's value passes
// through unchanged. SQL Server and Oracle count from one, so "1" gives 0 and "7" gives 6.
TEST(PageDayTest, MySqlWeekdayIsAlreadyZeroBased) {
  const DbDialect mySql = DbDialect::kMySql, sqlServer = DbDialect::kSqlServer, oracle = DbDialect::kOracle;
  EXPECT_EQ(PageDayNumber(mySql, "0"), 0);  // Sunday
  EXPECT_EQ(PageDayNumber(mySql, "6"), 6);  // Saturday
  EXPECT_EQ(PageDayNumber(sqlServer, "1"), 0);
  EXPECT_EQ(PageDayNumber(sqlServer, "7"), 6);
  EXPECT_EQ(PageDayNumber(oracle, "7"), 6);
}

// PageFileName joins the issue day, month and year, the short name and the page padded to two
// digits: 06,12,2026,CTY,3 gives "06122026-CTY-03.lyd". An imported name of "kel" or "" means none
// was imported and the built name is used. Any other imported name is returned as it stands.
TEST(PageFileNameTest, NamesAndSafetyCopies) {
  PaperDate mySql;
  mySql.issueDay = "06";
  mySql.issueMonth = "12";
  mySql.issueYear = "2026";
  // The SQL Server copy differs only in a day without a leading zero, and the name takes the day
  // exactly as given.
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
  // The safety copy keeps the page file's name whole, extension and all.
  EXPECT_EQ(SafetyCopyName("06122026-CTY-03.lyd", "10:00:05"), "06122026-CTY-03.lyd-10010-00-05.lyd");
}

// MakePagePaths joins each root, the date folder and the file name with one backslash, whether or
// not the root ends in one. The template folder plus City-01 gives ...\templates\City-01.lyd.
// filesFolder is the page file without its extension.
TEST(PagePathsTest, FoldersOfAPage) {
  PagePathInputs in;
  in.pageRoot = "c:\\Layoutpages\\";
  in.serverRoot = "s:\\Layoutpages\\";
  in.templateFolder = "c:\\folioset\\templates";
  in.dummyPath = "City-01";
  in.shortName = "CTY";
  in.importedName = "kel";
  in.page = "1";
  in.date.issueDay = "06";
  in.date.issueMonth = "12";
  in.date.issueYear = "2026";
  in.dateFolder = "2026-12-05";
  PagePaths p;
  std::string bad;
  // bad receives the refused name when MakePagePaths fails; here every input is valid.
  ASSERT_TRUE(MakePagePaths(in, &p, &bad));
  EXPECT_EQ(p.pageFileName, "06122026-CTY-01.lyd");
  EXPECT_EQ(p.templateFile, "c:\\folioset\\templates\\City-01.lyd");
  EXPECT_EQ(p.pageFile, "c:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd");
  EXPECT_EQ(p.filesFolder, "c:\\Layoutpages\\2026-12-05\\06122026-CTY-01");
  EXPECT_EQ(p.serverFile, "s:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd");
  // ownFolder puts a folder named after the page file between the date folder and the file.
  in.ownFolder = true;  // the page switch with "DATEFOLDERINPATH"
  ASSERT_TRUE(MakePagePaths(in, &p, &bad));
  EXPECT_EQ(p.pageFile, "c:\\Layoutpages\\2026-12-05\\06122026-CTY-01\\06122026-CTY-01.lyd");
}

// Rows written by hand or by a hostile program: no name from the database leaves its folder, and
// nothing is made of them.
TEST(PagePathsTest, HostileNamesFromTheDatabaseAreRefused) {
  // Each row puts one hostile value into one field and leaves every other input valid, so a
  // refusal can only come from that field.
  static const struct {
    const char* field;
    const char* value;
  } kCases[] = {
      {"imported", "..\\..\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini"},
      {"imported", "..\\..\\private.lyd"},
      {"imported", "c:\\private\\letter.lyd"},
      {"imported", "d:letter.lyd"},
      {"imported", "../../etc/passwd"},
      {"imported", ".."},
      {"short", "..\\x"},
      {"short", "CTY/../.."},
      {"dummy", "..\\..\\WINDOWS\\win"},
      {"dummy", "\\\\server\\share\\t"},
      {"folder", "..\\.."},
  };
  for (const auto& c : kCases) {
    PagePathInputs in;
    in.pageRoot = "c:\\Layoutpages\\";
    in.templateFolder = "c:\\t";
    in.dummyPath = "City-01";
    in.shortName = "CTY";
    in.importedName = "kel";
    in.page = "1";
    in.dateFolder = "2026-12-05";
    // The conditional yields a reference to the chosen member, so the assignment writes that
    // field.
    std::string field = c.field;
    (field == "imported" ? in.importedName
     : field == "short"  ? in.shortName
     : field == "dummy"  ? in.dummyPath
                         : in.dateFolder) = c.value;
    PagePaths p;
    std::string bad;
    EXPECT_FALSE(MakePagePaths(in, &p, &bad)) << c.field << " " << c.value;
    // The refusal message must quote the offending value. pageFile stays empty, so no path is
    // built from a refused row.
    EXPECT_NE(bad.find(c.value), std::string::npos) << bad;
    EXPECT_TRUE(p.pageFile.empty());
  }
  EXPECT_TRUE(IsSafeName("06122026-CTY-01.lyd"));
  // Dots inside a single name pass; only a whole ".." step is refused.
  EXPECT_TRUE(IsSafeName("a..b.lyd"));  // one name, not a step up
  // LibraryFile joins the folder and three names with underscores and adds .lyl. A folder of "?"
  // or a name containing a step up gives "".
  EXPECT_EQ(LibraryFile("c:\\lib", "HQ", "CTY", "news"), "c:\\lib\\HQ_CTY_news.lyl");
  EXPECT_EQ(LibraryFile("?", "HQ", "CTY", "news"), "");
  EXPECT_EQ(LibraryFile("c:\\lib", "HQ", "CTY", "..\\..\\x"), "");
  // PreviousPageFile builds root\date\edition-pg<page>-0.lyd. AdDummyReferenceFile puts the date
  // and the edition together with no separator, then -<page>.txt. Both return "" for a name that
  // would leave its folder.
  EXPECT_EQ(PreviousPageFile("c:\\Layoutpages\\", "2026-12-04", "City Edition", "1"),
            "c:\\Layoutpages\\2026-12-04\\City Edition-pg1-0.lyd");
  EXPECT_EQ(PreviousPageFile("c:\\Layoutpages\\", "2026-12-04", "..\\..\\WINDOWS", "1"), "");
  EXPECT_EQ(AdDummyReferenceFile("c:\\ads", "2026-12-05", "City Edition", "1"),
            "c:\\ads\\2026-12-05City Edition-1.txt");
  EXPECT_EQ(AdDummyReferenceFile("c:\\ads", "2026-12-05", "x\\..\\..\\y", "1"), "");
}

// In PageRow the null function differs by dialect: ifnull under MySQL and isnull under SQL Server,
// with 'kel' as the default when no imported page exists. A false last argument drops the
// edshortname column and the editions join.
TEST(PageStatementTest, DialectsDifferInTheNullFunction) {
  const DbDialect mySql = DbDialect::kMySql, sqlServer = DbDialect::kSqlServer;
  std::string my = page_sql::PageRow(mySql, "1", "3", "2026-12-05", 0, true);
  EXPECT_NE(my.find("ifnull((select pagename from pageimporttable"), std::string::npos);
  EXPECT_NE(my.find("sdate='2026-12-05'),'kel') from layoutpagedummy a, editionpages b,layoutdailypagedummy "
                    "c,editions d"),
            std::string::npos);
  EXPECT_NE(my.find(" and a.pageno=3 and c.pageno=3 and c.pageday=0"), std::string::npos);
  EXPECT_NE(page_sql::PageRow(sqlServer, "1", "3", "2026-12-05", 6, true).find("isnull("), std::string::npos);
  std::string switched = page_sql::PageRow(mySql, "1", "3", "2026-12-05", 0, false);
  EXPECT_EQ(switched.find("edshortname"), std::string::npos);
  EXPECT_EQ(switched.find("editions d"), std::string::npos);
  // A page number is a number slot: nothing typed after it reaches the statement.
  EXPECT_NE(page_sql::PageRow(mySql, "1", "3 or 1=1", "2026-12-05", 0, true).find("a.pageno=3 and"),
            std::string::npos);
  EXPECT_EQ(page_sql::PageRow(DbDialect::kNone, "1", "3", "2026-12-05", 0, true), "");
}

// The dialog's list of released pages reads the lock rows as they are written: by the logical
// number and the issue date.
TEST(PageStatementTest, DialogListsReleasedPagesByTheLockRowsKeys) {
  // DialogPages joins the lock rows on e.pageno=c.logicalpageno and on the issue date passed in,
  // keeps rows whose rdate is set, and limits the list to the given edition and person.
  std::string text = page_sql::DialogPages(DbDialect::kMySql, "3", "E001", false, true, "2026-12-06");
  EXPECT_NE(
      text.find("e.pageno=c.logicalpageno and e.rdate is not null  and e.pagedate='2026-12-06') > 0 order by "
                "LogicalPageNo"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("a.edorsupcode=3 and a.cperson='E001'"), std::string::npos) << text;
  // InsertImport doubles the quote in the employee code E'1, so it stays one string literal.
  EXPECT_NE(page_sql::InsertImport(DbDialect::kMySql, "1", "2", "2026-12-05", "E'1", "x.lyd").find("'E''1'"),
            std::string::npos);
}

}  // namespace
}  // namespace folio
