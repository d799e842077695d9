// Two workstations flow the same stories at the same moment onto two pages of one edition (City
// pages 1 and 2, where each of twenty stories is assigned to both). The test holds each story's
// rows until both workstations are seen waiting on them in the middle of their flows, then lets
// both go at once: each story must end up flown exactly once, on the page that shows it, and the
// other workstation must have laid nothing out and said why, never with a driver's message.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "plugin/base/box_tags.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/race_stories.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_story_race";
constexpr int kRaces = 20;
constexpr const char* kWorkstationTest = "StoryRaceTest.DISABLED_Workstation";


class StoryRaceTest : public LiveSessionFixture {
 protected:
  void PrepareFolders() {
    for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Layoutpages"})
      std::filesystem::create_directories(std::filesystem::path(root_) / folder);
    platform::MapDrive('s', root_ + "/s");
  }
};

// The workstations, killed if the test ends before they do.

TEST_F(StoryRaceTest, TwoWorkstationsFlowingOneStoryAtOnceFlowItOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  PrepareFolders();
  ASSERT_NO_FATAL_FAILURE(StartSession(RaceWorkstationSettings(kDsn), kRaceLogIn));
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(kRaces));
  const std::string signals = root_ + "/signals";
  std::filesystem::create_directories(signals);

  Workstations stations;
  for (const char* row : {"0", "1"})
    stations.pids.push_back(
        StartWorkstation(kWorkstationTest, {{"FOLIO_RACE_DIR", signals}, {"FOLIO_RACE_PAGE_ROW", row}}));
  ASSERT_TRUE(AwaitSignal(signals, "ready-0") && AwaitSignal(signals, "ready-1"));
  std::vector<std::unique_ptr<HeldRows>> held;
  for (int k = 1; k <= kRaces; ++k) {
    held.push_back(std::make_unique<HeldRows>("select id from storypageassignmentdetails where storycode='" +
                                              RaceCode(k) + "' for update"));
    ASSERT_TRUE(held.back()->held());
  }
  Signal(signals, "go");
  for (int k = 1; k <= kRaces; ++k) {
    ASSERT_TRUE(AwaitWaiting(db::MainConnection(), RaceCode(k), 2))
        << "both workstations waiting on " << RaceCode(k);
    held[static_cast<size_t>(k - 1)]->Release();
  }
  ASSERT_EQ(stations.Await(0), 0);
  ASSERT_EQ(stations.Await(1), 0);

  // What each workstation's page holds and what it was told.
  std::map<std::string, std::string> page[2];
  std::string told[2];
  for (int w = 0; w < 2; ++w) {
    std::ifstream in(signals + "/result-" + std::to_string(w));
    std::string code, body;
    while (in >> code >> body) page[w][code] = body;
    std::ifstream messages(signals + "/messages-" + std::to_string(w));
    told[w].assign(std::istreambuf_iterator<char>(messages), {});
  }
  for (int k = 1; k <= kRaces; ++k) {
    const std::string code = RaceCode(k);
    EXPECT_EQ(
        Value("select count(*) from storypageassignmentdetails where storycode='" + code + "' and flow='Y'"),
        "1")
        << code;
    const std::string flownOn =
        Value("select pageno from storypageassignmentdetails where storycode='" + code + "' and flow='Y'");
    EXPECT_EQ(page[0][code], flownOn == "1" ? "body" : "none") << code << " on page 1";
    EXPECT_EQ(page[1][code], flownOn == "2" ? "body" : "none") << code << " on page 2";
  }
  // One refusal per story, each naming the page that got it; no driver message.
  size_t refusals = 0;
  for (const std::string& t : told) {
    for (size_t at = t.find("message \"Story Flown\""); at != std::string::npos;
         at = t.find("message \"Story Flown\"", at + 1))
      ++refusals;
    EXPECT_EQ(t.find("SQLState"), std::string::npos) << t;
  }
  EXPECT_EQ(refusals, static_cast<size_t>(kRaces)) << told[0] << told[1];
}

// Two workstations flow two stories of one group of similar stories (new versions RACE-01 and
// RACE-02 of one old story) at the same moment, onto City pages 1 and 2. The test holds both
// stories' rows until both workstations wait on them, then lets both go: one flows its story, the
// other is told a similar story is flown and lays nothing out.
TEST_F(StoryRaceTest, TwoSimilarStoriesFlownAtOnceOnlyOneFlows) {
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  PrepareFolders();
  ASSERT_NO_FATAL_FAILURE(StartSession(RaceWorkstationSettings(kDsn), kRaceLogIn));
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(2));
  ASSERT_EQ(db::RunChange(db::MainConnection(), "T1",
                          "insert into LocalStoryCheck (OldStoryCode, StoryCode) values ('RACE-OLD','RACE-01'),"
                          "('RACE-OLD','RACE-02')",
                          false),
            db::ChangeResult::kDone);
  const std::string signals = root_ + "/signals";
  std::filesystem::create_directories(signals);
  Workstations stations;
  for (const char* row : {"0", "1"})
    stations.pids.push_back(StartWorkstation(
        kWorkstationTest, {{"FOLIO_RACE_DIR", signals}, {"FOLIO_RACE_PAGE_ROW", row}, {"FOLIO_RACE_ONE", "Y"}}));
  ASSERT_TRUE(AwaitSignal(signals, "ready-0") && AwaitSignal(signals, "ready-1"));
  HeldRows held("select id from storypageassignmentdetails where storycode in ('RACE-01','RACE-02') for update");
  ASSERT_TRUE(held.held());
  Signal(signals, "go");
  ASSERT_TRUE(AwaitWaiting(db::MainConnection(), "storypageassignmentdetails", 2));
  held.Release();
  ASSERT_EQ(stations.Await(0), 0);
  ASSERT_EQ(stations.Await(1), 0);

  EXPECT_EQ(Value("select count(*) from storypageassignmentdetails where storycode in ('RACE-01','RACE-02') "
                  "and flow='Y'"),
            "1");
  int bodies = 0, refusals = 0;
  for (int w = 0; w < 2; ++w) {
    std::ifstream in(signals + "/result-" + std::to_string(w));
    std::string code, body;
    while (in >> code >> body) bodies += body == "body";
    std::ifstream messages(signals + "/messages-" + std::to_string(w));
    const std::string told(std::istreambuf_iterator<char>(messages), {});
    refusals += told == "message \"Similar Story Flown.\" \"Similar Story of this Story is ALREADY FLOWN\" -> OK\n";
    EXPECT_EQ(told.find("SQLState"), std::string::npos) << told;
    EXPECT_EQ(told.find("Database Busy"), std::string::npos) << told;
  }
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(refusals, 1);
}

// One workstation of the races (started by the tests above): opens City page 1 or 2, says it is
// ready, waits for the word, flows the twenty stories (or the one of its page) one after the other, and writes down which
// of them its page holds and what it was told.
TEST_F(StoryRaceTest, DISABLED_Workstation) {
  const char* signals = std::getenv("FOLIO_RACE_DIR");
  const char* row = std::getenv("FOLIO_RACE_PAGE_ROW");
  ASSERT_TRUE(signals != nullptr && row != nullptr);
  MakeWorkstation();
  PrepareFolders();
  platform::SetMachineName(std::string("RACE") + row);
  ASSERT_NO_FATAL_FAILURE(
      StartSession(RaceWorkstationSettings(kDsn), std::string(kRaceLogIn) + "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 " +
                                   row + "\npress 1\nexpect dialog 32000\n"));
  const size_t before = transcript.lines().size();
  Signal(signals, std::string("ready-") + row);
  ASSERT_TRUE(AwaitSignal(signals, "go"));
  // FOLIO_RACE_ONE: only the story of the page's row (RACE-01 on page 1, RACE-02 on page 2).
  const bool one = std::getenv("FOLIO_RACE_ONE") != nullptr;
  const int first = one ? std::atoi(row) + 1 : 1, last = one ? first : kRaces;
  for (int k = first; k <= last; ++k) {
    Run("pick 11 \"" + RaceHeadline(k) + "\"\nclick " + RaceClick(k) + "\n");
  }
  std::ofstream result(std::string(signals) + "/result-" + row);
  for (int k = first; k <= last; ++k)
    result << RaceCode(k) << " " << (StoryBodyBox(RaceCode(k)) != 0 ? "body" : "none") << "\n";
  std::ofstream told(std::string(signals) + "/messages-" + row);
  for (size_t i = before; i < transcript.lines().size(); ++i) {
    if (transcript.lines()[i].rfind("message ", 0) == 0) told << transcript.lines()[i] << "\n";
  }
}

}  // namespace
}  // namespace folio::testing
