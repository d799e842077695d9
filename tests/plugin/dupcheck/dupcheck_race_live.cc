// Two pages passed at the same moment store their text for the duplicate check side by side (City
// pages 1 and 2, the same story on both, twenty passes each). At every pass page 1's unit of work is
// made to lose a deadlock: another unit, heavier (it has written many rows), holds page 1's gram row;
// page 1's unit deletes and writes its rows and waits at that gram row; the other unit then asks for
// page 1's rows. The database breaks the cycle by rolling back the lighter unit, page 1's, which must
// be run again. Both pages' text must be stored every time, and no driver message shown.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "plugin/dupcheck/matter.h"
#include "tests/plugin/db/db_test_support.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::dupcheck {
namespace {

constexpr const char* kDsn = "t_dupcheck_race";
constexpr int kPasses = 20;
constexpr const char* kWorkstationTest = "DupCheckRaceTest.DISABLED_Workstation";

// The page's text of a pass: two boxes, the second the same on both pages.
std::vector<BoxText> PageText(int pass, int page) {
  std::string story;
  for (int i = 0; i < 12; ++i)
    story += "Pass " + std::to_string(pass) + " of the harbour story, sentence " + std::to_string(i) + ". ";
  std::string own = "Page " + std::to_string(page) + " alone: " + story.substr(0, 200);
  return {{11, own, own.size()}, {12, story, story.size()}};
}

class DupCheckRaceTest : public testing::DbTest {};


TEST_F(DupCheckRaceTest, TwoPagesPassedAtOnceAreBothStored) {
  ASSERT_TRUE(testing::MakeDatabase(kDsn, true, "2026-12-05 10:00:00"));
  ASSERT_TRUE(Connect(kDsn)) << Messages();
  ASSERT_TRUE(Run("create table race_weight(id int primary key) engine=InnoDB"));
  char pattern[] = "/tmp/folio-race-XXXXXX";
  const std::string signals = mkdtemp(pattern);

  testing::Workstations stations;
  for (const char* page : {"1", "2"})
    stations.pids.push_back(testing::StartWorkstation(
        kWorkstationTest, {{"FOLIO_RACE_DIR", signals}, {"FOLIO_RACE_PAGE", page}}));
  for (int pass = 1; pass <= kPasses; ++pass) {
    const std::string n = std::to_string(pass);
    for (uint32_t page : {2u, 1u}) ASSERT_TRUE(StorePageRows(1, page, PageText(0, static_cast<int>(page))));
    // The other unit: a thousand rows written, then page 1's gram row held.
    testing::HeldRows other("select firstid from duplicacygrams where editioncode=1 and pageno=1 for update");
    ASSERT_TRUE(other.held());
    ASSERT_TRUE(other.Execute("insert into race_weight(id) select seq from seq_1_to_1000"));
    for (const char* page : {"1", "2"}) testing::Signal(signals, "go-" + n + "-" + page);
    ASSERT_TRUE(testing::AwaitWaiting(db::MainConnection(), "replace into duplicacygrams", 1)) << "pass " << pass;
    // Page 1's rows, which its unit holds: the cycle closes, and page 1's unit is the one rolled back
    // (were the other unit chosen, this would fail and the pass would prove nothing).
    ASSERT_TRUE(other.Execute("select id from duplicacycheck where editioncode=1 and pageno=1 for update"))
        << "pass " << pass;
    other.Release();
    for (const char* page : {"1", "2"}) {
      ASSERT_TRUE(testing::AwaitSignal(signals, "done-" + n + "-" + page)) << "pass " << pass;
      const std::vector<BoxText> text = PageText(pass, std::atoi(page));
      EXPECT_EQ(Value(std::string("select count(*) from duplicacycheck where editioncode=1 and pageno=") +
                      page + " and Matter='" + text[1].text + "'"),
                "1")
          << "pass " << pass << " page " << page;
    }
  }
  stations.AwaitAll();
  for (const char* page : {"1", "2"}) {
    std::ifstream in(signals + "/messages-" + page);
    std::string told((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(told, "") << "page " << page;
  }
  std::filesystem::remove_all(signals);
}

// One workstation (started by the test above): stores its page's text at each pass, when told to,
// and writes down every message it was shown.
TEST_F(DupCheckRaceTest, DISABLED_Workstation) {
  const char* signals = std::getenv("FOLIO_RACE_DIR");
  const char* page = std::getenv("FOLIO_RACE_PAGE");
  ASSERT_TRUE(signals != nullptr && page != nullptr);
  ASSERT_TRUE(Connect(kDsn)) << Messages();
  for (int pass = 1; pass <= kPasses; ++pass) {
    const std::string n = std::to_string(pass);
    ASSERT_TRUE(testing::AwaitSignal(signals, "go-" + n + "-" + page));
    const bool stored =
        StorePageRows(1, static_cast<uint32_t>(std::atoi(page)), PageText(pass, std::atoi(page)));
    if (!stored) messages_.emplace_back("test", "pass " + n + " not stored");
    testing::Signal(signals, "done-" + n + "-" + page);
  }
  std::ofstream(std::string(signals) + "/messages-" + page) << Messages();
}

}  // namespace
}  // namespace folio::dupcheck
