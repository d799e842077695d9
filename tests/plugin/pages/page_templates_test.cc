// The pure parts of the page templates: the name rule, the checks of typed values, and the
// statements (the release time by dialect, typed values that must not change a statement).
#include "plugin/pages/page_templates.h"

#include <gtest/gtest.h>

#include "plugin/base/state.h"
#include "plugin/pages/template_statements.h"

namespace folio {
namespace {

// TemplateName joins the first three characters of the first argument, the second argument, a
// hyphen and the third: "Morning Edition", "8", "3" gives "Mor" + "8" + "-" + "3" = "Mor8-3".
TEST(TemplateNameTest, EditionPagesAndPage) {
  EXPECT_EQ(TemplateName("Morning Edition", "8", "3"), "Mor8-3");
  EXPECT_EQ(TemplateName("City Edition", "12", "10"), "Cit12-10");
  EXPECT_EQ(TemplateName("Ex", "4", "1"), "Ex4-1");  // a name shorter than three characters is whole
}

TEST(TemplateFieldsTest, TypedValuesARowCannotTakeAreNamed) {
  // Every check accepts this set of typed values. Each case below copies it and changes one field,
  // so any message can only come from that field.
  const TemplateFields good = {"Front Page", "21.5", "13", "8",  ".141", "0.5",
                               "0.5",        "0.75", "0",  "22", "30"};
  EXPECT_EQ(PagePropertiesProblem(good), "");
  EXPECT_EQ(ReleaseTimeProblem(good), "");
  // Each case names a field by a pointer to a member, gives the text put in it, and gives a part
  // the message must contain. "21,5" shows that a comma decimal is refused and that the typed text
  // is quoted back.
  static const struct {
    std::string TemplateFields::*field;
    const char* value;
    const char* said;  // part of the message
  } kCases[] = {
      {&TemplateFields::height, "21,5", "above 0 for Page Height (\"21,5\""},
      {&TemplateFields::width, "0", "above 0 for Page Width"},
      {&TemplateFields::gutter, "-0.1", "of 0 or more for Gutter Width"},
      {&TemplateFields::left, "0.5; drop table x", "Left Margin"},
      {&TemplateFields::bottom, "abc", "Bottom Margin"},
      {&TemplateFields::columns, "8.5", "whole number of 1 or more for Number of Columns"},
      {&TemplateFields::columns, "0", "Number of Columns"},
  };
  for (const auto& c : kCases) {
    TemplateFields fields = good;
    // `.*` writes the bad text through the member pointer into the copied fields.
    fields.*c.field = c.value;
    // Only part of the message is fixed, so find is used rather than equality. The streamed text
    // shows the whole message when the check fails.
    EXPECT_NE(PagePropertiesProblem(fields).find(c.said), std::string::npos)
        << c.value << ": " << PagePropertiesProblem(fields);
  }
  // Each pair breaks the release time in its own way: hour 24, a negative hour, minute 60, a
  // fraction and a word. The test checks only that some message is given.
  for (auto [hours, minutes] :
       {std::pair{"24", "00"}, {"-1", "0"}, {"9", "60"}, {"9.5", "0"}, {"nine", "0"}}) {
    TemplateFields fields = good;
    fields.hours = hours;
    fields.minutes = minutes;
    EXPECT_NE(ReleaseTimeProblem(fields), "") << hours << ":" << minutes;
  }
}

// Each dialect reads the hour and minute with its own functions: datepart on SQL Server, hour and
// minute on MySQL, to_char with HH24 on Oracle.
TEST(TemplateStatementTest, ReleaseTimeIsReadAndWrittenInEachServersForm) {
  EXPECT_NE(
      template_sql::TemplateFields(DbDialect::kSqlServer, "1", "1", "3")
          .find(
              "pagetitle, datepart(hh, pagereleasetime), datepart(mi, pagereleasetime) from layoutpagedummy "
              "where editioncode=1 and pagecode=1 and pageno=3"),
      std::string::npos);
  EXPECT_NE(template_sql::TemplateFields(DbDialect::kMySql, "1", "1", "3")
                .find("pagetitle, hour(pagereleasetime), minute(pagereleasetime) from"),
            std::string::npos);
  EXPECT_NE(template_sql::TemplateFields(DbDialect::kOracle, "1", "1", "3")
                .find("to_char(pagereleasetime, 'HH24')"),
            std::string::npos);
  // Without a dialect, no statement is built.
  EXPECT_EQ(template_sql::TemplateFields(DbDialect::kNone, "1", "1", "3"), "");
  // Oracle writes the time through to_date with the HH24:MI format, while MySQL below takes the
  // "09:05" text as a plain quoted literal.
  EXPECT_NE(template_sql::SetReleaseTime(DbDialect::kOracle, "1", "2", "3", "09:05")
                .find("pagereleasetime=to_date('09:05', 'HH24:MI')  where editioncode=1  and pagecode=2"),
            std::string::npos);
}

// Whatever is typed stays a value: the title is a literal, a length that is not a number is 0, the
// release time's condition names the page set.
TEST(TemplateStatementTest, TypedValuesStayValues) {
  ScopedState state;
  // With backslashIsText false, MySQL doubles the title's backslash as well as its quotes. O'Brien
  // \' becomes O''Brien \\'', while SQL Server keeps a single backslash.
  State().db.backslashIsText = false;
  // The right margin "1) or (1" is written as 0 and the columns "8 or 1=1" as 8, so neither text
  // reaches the statement.
  template_sql::TemplateRow row = {"1",   "2",        "3",    "Cit12-3", "O'Brien \\' or 1=1 -- ",
                                   "0.5", "1) or (1", "0.75", "0.5",     "21.5",
                                   "13",  "8 or 1=1", "0.141"};
  const std::string update = template_sql::UpdateTemplate(DbDialect::kMySql, row);
  EXPECT_EQ(
      update,
      "update layoutpagedummy set dummypath='Cit12-3' , pagetitle='O''Brien \\\\'' or 1=1 -- ' , "
      "leftmargin=0.5 , "
      "rightmargin=0 , topmargin=0.75 , bottommargin=0.5 , pageheight=21.5 , pagewidth=13 , numcols=8 , "
      "gutterwidth=0.141 where editioncode=1  and pagecode=2  and pageno=3");
  EXPECT_NE(
      template_sql::UpdateTemplate(DbDialect::kSqlServer, row).find("pagetitle='O''Brien \\'' or 1=1 -- '"),
      std::string::npos);
  // Only the part from VALUES on is compared. After the gutter width the list ends with one more
  // value, 3.
  EXPECT_EQ(
      template_sql::InsertTemplate(DbDialect::kMySql, row)
          .substr(template_sql::InsertTemplate(DbDialect::kMySql, row).find("VALUES")),
      "VALUES (1 , 2 , 3 , 'Cit12-3' , 'O''Brien \\\\'' or 1=1 -- ' , 0.5 , 0 , 0.75 , 0.5 , 21.5 , 13 , 8 , "
      "0.141 , 3)");
  // The condition names the edition, the page code and the page number, each with its typed value.
  EXPECT_EQ(template_sql::SetReleaseTime(DbDialect::kMySql, "1", "2", "3", "09:05"),
            "update layoutpagedummy set pagereleasetime='09:05'  where editioncode=1  and pagecode=2  and "
            "pageno=3");
}

}  // namespace
}  // namespace folio
