#include "companions/overview/edition_overview.h"

#include <gtest/gtest.h>

namespace folio::companions {
namespace {

// The day and edition of a request come from the browser: only real dates and plain numbers pass.
TEST(EditionOverview, RequestValues) {
  struct Case {
    const char* text;
    bool date;
  };
  const Case dates[] = {{"2026-12-05", true},  {"2024-02-29", true}, {"2026-02-29", false},
                        {"2026-13-01", false}, {"2026-1-05", false}, {"2026-12-05x", false},
                        {"2026-12-5 ", false}, {"", false},          {"0000-01-01", false},
                        {"2026/12/05", false}};
  for (const Case& c : dates) {
    std::string out;
    EXPECT_EQ(ParseDate(c.text, &out), c.date) << c.text;
  }
  const std::pair<const char*, int> editions[] = {{"1", 1},        {"42", 42}, {"0", 0},          {"-1", 0},
                                                  {"1 or 1=1", 0}, {"", 0},    {"99999999999", 0}};
  for (const auto& [text, code] : editions) {
    int out = 0;
    EXPECT_EQ(ParseEditionCode(text, &out), code != 0) << text;
    if (code != 0) {
      EXPECT_EQ(out, code);
    }
  }
}

// The day's page file is named by the issue date: the next day for a morning paper, across month
// and year ends, the day itself for an evening paper.
TEST(EditionOverview, DayPageFileNames) {
  const struct {
    const char* workDate;
    bool evening;
    const char* issueDate;
    const char* file;
  } cases[] = {{"2026-12-05", false, "2026-12-06", "06122026-CTY-03.lyd"},
               {"2026-12-31", false, "2027-01-01", "01012027-CTY-03.lyd"},
               {"2028-02-28", false, "2028-02-29", "29022028-CTY-03.lyd"},
               {"2026-12-05", true, "2026-12-05", "05122026-CTY-03.lyd"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IssueDateOf(c.workDate, c.evening), c.issueDate) << c.workDate;
    EXPECT_EQ(DayPageFileName(IssueDateOf(c.workDate, c.evening), "CTY", 3), c.file) << c.workDate;
    // And back: the status line looks a page up on the day its name says.
    EXPECT_EQ(WorkDateOfPageFile(c.file, c.evening), c.workDate) << c.file;
  }
  EXPECT_EQ(DayPageFileName("2026-12-06", "MET", 12), "06122026-MET-12.lyd");
  // Names that say no day: an imported page's own, a date that is none, too short.
  for (const char* file : {"Sport-front.lyd", "31022026-CTY-01.lyd", "0612202-CTY-01.lyd", "06122026",
                           "0612x026-CTY-01.lyd", ""})
    EXPECT_EQ(WorkDateOfPageFile(file, false), "") << file;
}

// A page's state: the most advanced of what the rows and the server copy say.
TEST(EditionOverview, PageStates) {
  PageOverview page;
  EXPECT_EQ(PageStateOf(page), "empty");
  page.lastServerSave = "2026-12-05 10:00";
  EXPECT_EQ(PageStateOf(page), "saved");
  page.checkedBoxes = 2;
  EXPECT_EQ(PageStateOf(page), "passed");
  page.holder = "E001";
  EXPECT_EQ(PageStateOf(page), "held");
  page.released = true;
  EXPECT_EQ(PageStateOf(page), "released");
}

// The day's duplicate check as the card reads it.
TEST(EditionOverview, DuplicateCheckLabels) {
  struct Case {
    int hits;
    const char* outcome;
    const char* label;
  } const cases[] = {
      {-1, "", ""},
      {0, "passed", "Duplicates: none"},
      {0, "cancelled", "Duplicates: none, cancelled"},
      {3, "passed", "Duplicates: 3 found, passed"},
      {1, "cancelled", "Duplicates: 1 found, cancelled"},
  };
  for (const Case& c : cases) {
    PageOverview page;
    page.duplicateHits = c.hits;
    page.checkOutcome = c.outcome;
    EXPECT_EQ(DuplicateCheckLabel(page), c.label) << c.hits << " " << c.outcome;
  }
}

}  // namespace
}  // namespace folio::companions
