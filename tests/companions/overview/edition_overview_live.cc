// The edition overview on a private demo newsroom: the newsroom's 8-bit texts (code page 1252, whose
// 0x80-0x9F hold the euro sign, curly quotes and dashes) reach the browser as the characters they are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "companions/overview/edition_overview.h"
#include "companions/overview/read_only_db.h"
#include "platform/control.h"

namespace folio::companions {
namespace {

constexpr const char* kDsn = "t_overview_text";
const companion::DatabaseLogin kLogin{kDsn, "folio", "folio"};

TEST(EditionOverviewLive, NewsroomTextsReachTheBrowserAsTheirCharacters) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  const char* dir = std::getenv("NEWSROOM_DB_DIR");
  ASSERT_TRUE(script != nullptr && dir != nullptr) << "run under the newsroom_db fixture";
  ASSERT_EQ(std::system((std::string(script) + " newdb '" + dir + "' " + kDsn +
                         " --demo --clock '2026-12-05 10:00:00' >/dev/null")
                            .c_str()),
            0);
  // An edition and a page whose names hold the euro sign (0x80), a dash (0x96) and quotes (0x93, 0x94).
  NewsroomDb db;
  std::string error;
  std::vector<Row> rows;
  ASSERT_TRUE(db.Open(kLogin, false, &error)) << error;
  ASSERT_TRUE(db.Query("update editions set Description = ? where EditionCode = 1", {"City \x80 edition"}, &rows,
                       &error))
      << error;
  ASSERT_TRUE(db.Query("update layoutpagedummy set pagetitle = ? where editioncode = 1 and pageno = 1",
                       {"Front \x96 \x93News\x94"}, &rows, &error))
      << error;

  // A workstation without a settings file: the overview reads the defaults.
  const std::filesystem::path root =
      std::filesystem::path(::testing::TempDir()) / ("overview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  platform::SetRoot(root.string());
  EditionOverview overview;
  ASSERT_TRUE(LoadEditionOverview(kLogin, {1, "2026-12-05", "demo"}, &overview, &error)) << error;
  std::filesystem::remove_all(root);
  EXPECT_EQ(overview.editionName, "City \xE2\x82\xAC edition");
  ASSERT_FALSE(overview.pages.empty());
  EXPECT_EQ(overview.pages.front().pageNo, 1);
  EXPECT_EQ(overview.pages.front().title, "Front \xE2\x80\x93 \xE2\x80\x9CNews\xE2\x80\x9D");
}

}  // namespace
}  // namespace folio::companions
