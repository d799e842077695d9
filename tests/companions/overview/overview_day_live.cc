// The edition at a glance counts a page's text stored by the duplicate check on the work day only: an
// earlier day's rows, which stay until the checks' purge reaches them, show no check on the page.
// On a newsroom database of the test's own whose clock stands at 10:00 on the work day.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "companions/overview/edition_overview.h"

namespace folio::companions {
namespace {

constexpr const char* kDatabase = "t_overview_day_live";

// Runs statements in the test's database with the newsroom script's client.
bool RunSql(const std::string& statements) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  const char* dir = std::getenv("NEWSROOM_DB_DIR");
  if (script == nullptr || dir == nullptr) return false;
  const std::string file = std::string(dir) + "/overview_day_live.sql";
  std::ofstream(file) << "use " << kDatabase << ";\n" << statements << "\n";
  return std::system(("eval \"$('" + std::string(script) + "' env '" + dir + "')\" && $FOLIO_MARIADB < '" +
                      file + "'")
                         .c_str()) == 0;
}

TEST(OverviewDayLive, OnlyTheWorkDaysStoredTextCounts) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  const char* dir = std::getenv("NEWSROOM_DB_DIR");
  ASSERT_TRUE(script != nullptr && dir != nullptr) << "needs the newsroom fixture";
  ASSERT_EQ(std::system((std::string(script) + " newdb '" + dir + "' " + kDatabase +
                         " --demo --clock '2026-12-05 10:00:00' >/dev/null")
                            .c_str()),
            0);
  // City pages 2 to 5: stored the day before, at the last second before the work day, at its first
  // second, and two boxes this morning.
  ASSERT_TRUE(RunSql(
      "delete from duplicacycheck; insert into duplicacycheck (editioncode, pageno, BoxUniqueID, Matter, "
      "storydate) values (1, 2, 1, 'text', '2026-12-04 18:00:00'), (1, 3, 1, 'text', '2026-12-05 03:59:59'), "
      "(1, 4, 1, 'text', '2026-12-05 04:00:00'), (1, 5, 1, 'text', '2026-12-05 08:30:00'), "
      "(1, 5, 2, 'text', '2026-12-05 08:31:00');"));

  companion::DatabaseLogin login{kDatabase, "folio", "folio"};
  OverviewRequest request;
  request.edition = 1;
  request.workDate = "2026-12-05";
  EditionOverview overview;
  std::string error;
  ASSERT_TRUE(LoadEditionOverview(login, request, &overview, &error)) << error;
  std::map<int, std::pair<int, std::string>> checked;
  for (const PageOverview& page : overview.pages) checked[page.pageNo] = {page.checkedBoxes, page.checkedAt};
  const std::map<int, std::pair<int, std::string>> expected = {
      {2, {0, ""}}, {3, {0, ""}}, {4, {1, "2026-12-05 04:00"}}, {5, {2, "2026-12-05 08:31"}}};
  for (const auto& [page, want] : expected) EXPECT_EQ(checked[page], want) << "page " << page;
  for (const PageOverview& page : overview.pages)
    if (page.pageNo == 2 || page.pageNo == 3)
      EXPECT_NE(PageStateOf(page), "passed") << "page " << page.pageNo;
}

}  // namespace
}  // namespace folio::companions
