// The story palette's refresh keeps the rows it listed and lists again only the stories changed since
// its last look (the newsroom's change log), on a newsroom database of the test's own: after each kind
// of change it shows what a whole listing shows, a change committed after the look that came after it
// included; with nothing changed it reads no story's rows until an hour after the whole listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/control.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/transaction.h"
#include "plugin/stories/story_palette.h"
#include "tests/plugin/db/db_test_support.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_palette_refresh_live";
constexpr uint32_t kEdition = 1, kPage = 1;

class Databases : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(MakeDatabase(kDsn, true, "2026-12-05 10:00:00")); }
};
const auto* const kDatabases = ::testing::AddGlobalTestEnvironment(new Databases);

class PaletteRefreshTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "folio-palette-refresh-live";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "c/folioset/foliosetR2");
    std::filesystem::create_directories(root / "c/windows/system32/layoutini");
    std::ofstream(root / "c/windows/system32/layoutini/flow.ini")
        << "[DATABASE]\nDatabase Name=MYSQL\n[Database Connection]\nSHOWSIZE=1\nSHOWIMAGEUNSCANED=1\n";
    platform::SetRoot(root.string());
    platform::UseVirtualClock(platform::kDefaultVirtualTime);
    State().settingsFile.path = "C:\\WINDOWS\\system32\\LayoutINI\\flow.ini";
    ASSERT_TRUE(Connect(kDsn)) << Messages();
    // The clock of the test's connections stands still: the changes of the demo and of the tests before
    // are put an hour back, out of the minute before a look that a refresh reads again.
    ASSERT_TRUE(Run("update storychanges set changedat=changedat - interval 1 hour"));
    LoadPaperDate();
  }
  void TearDown() override {
    State().db.trace = nullptr;
    DbTest::TearDown();
  }
  // The rows as the list control and the story lists hold them, in no particular order (the list
  // statement orders by the flow mark only).
  std::vector<std::string> Rows() {
    const std::vector<std::string>& lines = host_.lists[dialogs::story_palette::kStoryList];
    const std::vector<StoryListEntry>& entries = State().stories.list;
    EXPECT_EQ(lines.size(), entries.size());
    std::vector<std::string> rows;
    for (size_t i = 0; i < lines.size() && i < entries.size(); ++i)
      rows.push_back(entries[i].code + " " + std::to_string(entries[i].version) + " " + entries[i].flag +
                     " " + (entries[i].listedFlown ? "flown" : "-") + " | " + lines[i]);
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  std::vector<std::string> Refreshed() {
    RefreshStoryList(0, kEdition, kPage);
    return Rows();
  }
  std::vector<std::string> Whole() {
    BuildStoryList(0, kEdition, kPage);
    return Rows();
  }
};

// Each kind of change to a listed story's rows, and a story new to the page: the refresh after it
// shows what a whole listing shows, and differs from the rows before it.
TEST_F(PaletteRefreshTest, ARefreshShowsWhatAWholeListingShows) {
  struct Case {
    const char* what;
    std::vector<std::string> changes;
  };
  const Case cases[] = {
      {"its headline edited in place",
       {"update storyinfo2 set styfile=replace(styfile,'Harbour bridge','Harbour bridge to close') "
        "where storycode='CTY-1001'"}},
      {"flown here",
       {"update storypageassignmentdetails set flow='Y' where storycode='CTY-1002' and pageno=1"}},
      {"flown on another page as well",
       {"insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, "
        "pageno, "
        "zone, flow) select storycode, versioncode, edsupcode, edorsup, pagecode, 4, zone, 'Y' from "
        "storypageassignmentdetails where storycode='CTY-1006' and edsupcode=1 and pageno=1"}},
      {"a picture not scanned yet",
       {"insert into storypictures (storycode, path, processimagepath, scan) values ('CTY-1004', "
        "'c:\\folioset\\photos\\x.jpg', 'c:\\folioset\\photos\\processed\\x.jpg', '2')"}},
      {"a story new to the page",
       {"insert into storyinfo2 (storycode, version, styfile) select 'CTY-9001', 1, styfile from storyinfo2 "
        "where storycode='CTY-1006'",
        "insert into approvedstory (storycode, version, filename, TDate) select 'CTY-9001', 1, filename, "
        "TDate "
        "from approvedstory where storycode='CTY-1006'",
        "insert into storypageassignmentdetails (storycode, versioncode, edsupcode, edorsup, pagecode, "
        "pageno, "
        "zone, flow) values ('CTY-9001', 1, 1, 'E', 1, 1, 'A', 'N')"}},
      {"taken off the page",
       {"delete from storypageassignmentdetails where storycode='CTY-1002' and pageno=1"}},
  };
  const std::vector<std::string> first = Whole();
  ASSERT_GE(first.size(), 4u) << "the demo's City page 1 lists its stories";
  std::vector<std::string> before = first;
  for (const Case& c : cases) {
    for (const std::string& change : c.changes) ASSERT_TRUE(Run(change)) << c.what << ": " << change;
    const std::vector<std::string> refreshed = Refreshed();
    EXPECT_NE(refreshed, before) << c.what;
    EXPECT_EQ(refreshed, Whole()) << c.what;
    before = refreshed;
  }
  EXPECT_EQ(Messages(), "");
}

// A change made in a unit of work that began before the palette's last look and committed after it
// carries an earlier number than a change that look saw: the next refresh still shows it.
TEST_F(PaletteRefreshTest, AChangeCommittedAfterTheLastLookIsShown) {
  Whole();
  db::OwnConnection other;
  ASSERT_TRUE(other.open());
  std::vector<std::string> seen;
  {
    db::Transaction late(other.handle());
    ASSERT_TRUE(late.ok());
    db::Statement flow(other.handle(), "T2");
    ASSERT_NE(flow.Execute("update storypageassignmentdetails set flow='Y' where storycode='CTY-1001' and "
                           "pageno=1"),
              db::kSqlError);
    ASSERT_TRUE(
        Run("update storypageassignmentdetails set flow='D' where storycode='CTY-1007' and pageno=1"));
    seen = Refreshed();  // the second change, not the first
    ASSERT_TRUE(late.Commit());
  }
  const std::vector<std::string> refreshed = Refreshed();
  EXPECT_NE(refreshed, seen);
  EXPECT_EQ(refreshed, Whole());
}

// With nothing changed the refresh reads none of the stories' rows, and shows the same rows; an hour
// after the whole listing it lists every row again.
TEST_F(PaletteRefreshTest, ARefreshWithNothingChangedReadsNoStoryUntilAnHourHasPassed) {
  const std::vector<std::string> listed = Whole();
  std::vector<std::string> statements;
  auto refreshReads = [&](const char* table) {
    statements.clear();
    State().db.trace = [&statements](const std::string& line) {
      if (line.rfind("SQLExecDirect ", 0) == 0) statements.push_back(line);
    };
    EXPECT_EQ(Refreshed(), listed);
    State().db.trace = nullptr;
    EXPECT_FALSE(statements.empty());
    return std::any_of(statements.begin(), statements.end(),
                       [table](const std::string& s) { return s.find(table) != std::string::npos; });
  };
  for (const char* table : {"approvedstory", "storypageassignmentdetails", "storyinfo2", "storypictures"})
    EXPECT_FALSE(refreshReads(table)) << table;
  platform::Advance(59 * 60 * 1000);
  EXPECT_FALSE(refreshReads("approvedstory"));
  platform::Advance(60 * 1000);
  EXPECT_TRUE(refreshReads("approvedstory"));
  EXPECT_FALSE(refreshReads("approvedstory"));
}

}  // namespace
}  // namespace folio::testing
