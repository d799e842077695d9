// Two workstations on two nodes of a newsroom cluster (each a process of this test with a data
// source of its own node) doing the same thing at the same moment. On a cluster nothing holds a row
// across nodes: both changes go through locally and the cluster refuses one of them at its commit.
// Each round must still end as on one server: one holder of a page, a story flown once, queue
// numbers of their own, and never a driver's message.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/transfer_queue.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/race_stories.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_cl_races";  // the settings hold a data source name of 18 characters
constexpr int kLockRounds = 50;
constexpr int kStories = 10;
constexpr int kTransfers = 30;
constexpr const char* kHolder =
    "select concat(ifnull(status1,''),'/',ifnull(userid,'')) from pagerelease where EduOrSupCode=1 and "
    "PageNo=1 and pagedate='2026-12-06'";

// City page 1 of the demo issue.
PageRef CityPageOne() {
  PageRef ref;
  ref.edition = 1;
  ref.editionName = "City Edition";
  ref.page = 1;
  ref.logicalPage = 1;
  ref.date.issueDate = "2026-12-06";
  ref.date.workDate = "2026-12-05";
  return ref;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ClusterRacesTest : public LiveSessionFixture {
 protected:
  void SetUp() override {
    LiveSessionFixture::SetUp();
    signals_ = root_ + "/signals";
    std::filesystem::create_directories(signals_);
  }
  void PrepareFolders() {
    for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "c/folioset/cfo", "s/Layoutpages"})
      std::filesystem::create_directories(std::filesystem::path(root_) / folder);
    platform::MapDrive('s', root_ + "/s");
  }
  // The newsroom on the cluster (through its one address), the test logged in on it.
  void MakeClusterNewsroom() {
    ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
    PrepareFolders();
    ASSERT_NO_FATAL_FAILURE(StartSession(RaceWorkstationSettings(kDsn), kRaceLogIn));
  }
  // Workstation w (0 or 1) on node w + 1, running the DISABLED_ test `name` (with `env` as well).
  void Start(Workstations* stations, const std::string& name,
             std::vector<std::pair<std::string, std::string>> env = {}) {
    env.emplace_back("FOLIO_RACE_DIR", signals_);
    for (int w = 0; w < 2; ++w) {
      env.emplace_back("FOLIO_RACE_ROLE", std::to_string(w));
      stations->pids.push_back(StartWorkstation("ClusterRacesTest.DISABLED_" + name, env));
      env.pop_back();
    }
  }
  void Sql(const std::string& text) {
    ASSERT_EQ(db::RunChange(db::MainConnection(), "T1", text, false), db::ChangeResult::kDone) << text;
  }

  // In a workstation: its role, its node's data source, logged in.
  void StartWorkstationSession(const std::string& opening = "", const std::string& logIn = kRaceLogIn) {
    const char* dir = std::getenv("FOLIO_RACE_DIR");
    const char* role = std::getenv("FOLIO_RACE_ROLE");
    ASSERT_TRUE(dir != nullptr && role != nullptr);
    signals_ = dir;
    role_ = std::atoi(role);
    MakeWorkstation();
    PrepareFolders();
    platform::SetMachineName("CLUSTER" + std::to_string(role_));
    const std::string dsn = std::string(kDsn) + "_node" + std::to_string(role_ + 1);
    ASSERT_NO_FATAL_FAILURE(StartSession(RaceWorkstationSettings(dsn), logIn + opening));
  }
  // Both workstations at the same point: each says it is there and waits for the other.
  bool Meet(const std::string& point) {
    Signal(signals_, point + "-" + std::to_string(role_));
    return AwaitSignal(signals_, point + "-" + std::to_string(1 - role_));
  }
  // The same without the pause between looks, so that both go on within microseconds.
  void MeetAtOnce(const std::string& point) {
    Signal(signals_, point + "-" + std::to_string(role_));
    AwaitAtOnce(point + "-" + std::to_string(1 - role_));
  }
  void AwaitAtOnce(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(signals_) / name;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(file) && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(std::filesystem::path(signals_) / (name + "-" + std::to_string(role_)), std::ios::app)
        << text;
  }
  std::string Messages(size_t from) const {
    std::string told;
    for (size_t i = from; i < transcript.lines().size(); ++i)
      if (transcript.lines()[i].rfind("message ", 0) == 0) told += transcript.lines()[i] + "\n";
    return told;
  }

  std::string signals_;
  int role_ = 0;
};

// Both workstations press OK on City page 1 at the same moment, fifty times: the page's row is made
// by one of them (odd rounds: no row yet) or taken from free (even rounds). One holder each round.
TEST_F(ClusterRacesTest, BothTakingOnePageAtOnceLeaveOneHolder) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  Workstations stations;
  Start(&stations, "TakePage");
  for (int round = 1; round <= kLockRounds; ++round) {
    if (round % 2 == 1) {
      Sql("delete from pagerelease where EduOrSupCode=1 and PageNo=1 and pagedate='2026-12-06'");
    } else {
      Sql("update pagerelease set userid='',status1='' where EduOrSupCode=1 and PageNo=1 and "
          "pagedate='2026-12-06'");
    }
    Signal(signals_, "go-" + std::to_string(round));
    const std::string done = "done-" + std::to_string(round);
    ASSERT_TRUE(AwaitSignal(signals_, done + "-0") && AwaitSignal(signals_, done + "-1"))
        << "round " << round;
  }
  stations.AwaitAll();
  const std::string results[2] = {ReadFile(signals_ + "/results-0"), ReadFile(signals_ + "/results-1")};
  std::istringstream in0(results[0]), in1(results[1]);
  for (int round = 1; round <= kLockRounds; ++round) {
    std::string a, b, holderA, holderB;
    in0 >> a >> holderA;
    in1 >> b >> holderB;
    EXPECT_EQ((a == "held") + (b == "held"), 1) << "round " << round << ": " << a << " " << b;
    // Each saw the row its answer stands on: the winner itself.
    const std::string winner = a == "held" ? "CLUSTER0/E001" : "CLUSTER1/E001";
    EXPECT_EQ(holderA, winner) << "round " << round;
    EXPECT_EQ(holderB, winner) << "round " << round;
  }
  for (const std::string& told : {ReadFile(signals_ + "/messages-0"), ReadFile(signals_ + "/messages-1")})
    EXPECT_EQ(told, "") << told;
}

TEST_F(ClusterRacesTest, DISABLED_TakePage) {
  ASSERT_NO_FATAL_FAILURE(StartWorkstationSession());
  const size_t before = transcript.lines().size();
  for (int round = 1; round <= kLockRounds; ++round) {
    AwaitAtOnce("go-" + std::to_string(round));
    db::CommandScope command;
    const LockResult result = LockPage(CityPageOne(), "2026-12-05 10:00:00");
    Write("results", std::string(result == LockResult::kHeld      ? "held"
                                 : result == LockResult::kRefused ? "refused"
                                                                  : "error") +
                         " " + Value(kHolder) + "\n");
    Signal(signals_, "done-" + std::to_string(round) + "-" + std::to_string(role_));
  }
  Write("messages", Messages(before));
}

// Both workstations open City page 1 in the page dialog at the same moment (both past the dialog's
// look at the holder, both writing the row before either commits), once where the page has no row
// yet and once where its row is free: one opens the page, and the other is told which workstation
// holds it, as when the page was held before; never that the database was busy, never a driver's
// message.
TEST_F(ClusterRacesTest, APageTakeThatLosesIsToldTheOtherWorkstationHoldsThePage) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  const std::string signals = signals_;
  const char* rounds[] = {
      "delete from pagerelease where EduOrSupCode=1 and PageNo=1 and pagedate='2026-12-06'",
      "update pagerelease set userid='',status1='' where EduOrSupCode=1 and PageNo=1 and "
      "pagedate='2026-12-06'"};
  for (const char* row : rounds) {
    SCOPED_TRACE(row);
    Sql(row);
    signals_ = signals + "/" + std::string(row, 6);
    std::filesystem::create_directories(signals_);
    Workstations stations;
    Start(&stations, "OpenPage");
    stations.AwaitAll();
    const std::string holder = Value(kHolder);
    ASSERT_TRUE(holder == "CLUSTER0/E001" || holder == "CLUSTER1/E001") << holder;
    const int winner = holder == "CLUSTER0/E001" ? 0 : 1;
    EXPECT_EQ(ReadFile(signals_ + "/messages-" + std::to_string(winner)), "");
    EXPECT_EQ(ReadFile(signals_ + "/messages-" + std::to_string(1 - winner)),
              "message \"Page Locked\" \"This Page Already Opened From Machine CLUSTER" +
                  std::to_string(winner) + " By user Dana  Demo\" -> OK\n");
  }
}

TEST_F(ClusterRacesTest, DISABLED_OpenPage) {
  ASSERT_NO_FATAL_FAILURE(StartWorkstationSession());
  const size_t before = transcript.lines().size();
  bool met = false;
  State().db.beforeStatement = [&](const std::string& text) {
    if (met || (text.rfind("Insert into pagerelease", 0) != 0 &&
                text.rfind("Update pagerelease Set userid='E001'", 0) != 0))
      return;
    met = true;
    MeetAtOnce("take");
  };
  Run("menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\n");
  State().db.beforeStatement = nullptr;
  EXPECT_TRUE(met);
  Write("messages", Messages(before));
}

// Both workstations flow the same ten stories onto City pages 1 and 2, each story at the same
// moment (both mark it before either commits): every story is flown once, on the
// page that shows it, and the other workstation is told where it went.
TEST_F(ClusterRacesTest, BothFlowingOneStoryAtOnceFlowItOnce) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(kStories));
  Workstations stations;
  Start(&stations, "FlowStories");
  stations.AwaitAll();
  std::map<std::string, std::string> page[2];
  std::string told;
  for (int w = 0; w < 2; ++w) {
    std::istringstream in(ReadFile(signals_ + "/results-" + std::to_string(w)));
    std::string code, body;
    while (in >> code >> body) page[w][code] = body;
    told += ReadFile(signals_ + "/messages-" + std::to_string(w));
  }
  for (int k = 1; k <= kStories; ++k) {
    const std::string code = RaceCode(k);
    ASSERT_EQ(
        Value("select count(*) from storypageassignmentdetails where storycode='" + code + "' and flow='Y'"),
        "1")
        << code;
    const std::string flownOn =
        Value("select pageno from storypageassignmentdetails where storycode='" + code + "' and flow='Y'");
    EXPECT_EQ(page[0][code], flownOn == "1" ? "body" : "none") << code << " on page 1";
    EXPECT_EQ(page[1][code], flownOn == "2" ? "body" : "none") << code << " on page 2";
  }
  // The other workstation was told where the story went; never a driver's message, never "busy".
  size_t refusals = 0;
  for (size_t at = told.find("message \"Story Flown\""); at != std::string::npos;
       at = told.find("message \"Story Flown\"", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, static_cast<size_t>(kStories)) << told;
  EXPECT_EQ(told.find("SQLState"), std::string::npos) << told;
  EXPECT_EQ(told.find("Database Busy"), std::string::npos) << told;
}

// Both workstations flow a story of one group of similar stories at the same moment (RACE-01 on
// page 1, RACE-02 on page 2, both new versions of one old story; each commits once both have marked
// theirs): the cluster refuses one take at its commit, and run again it finds the other story
// flown. One story of the group is flown, and the other workstation is told a similar one is.
TEST_F(ClusterRacesTest, BothFlowingTwoSimilarStoriesAtOnceFlowOne) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(2));
  Sql("insert into LocalStoryCheck (OldStoryCode, StoryCode) values "
      "('RACE-OLD','RACE-01'),('RACE-OLD','RACE-02')");
  Workstations stations;
  Start(&stations, "FlowStories", {{"FOLIO_RACE_SIMILAR", "Y"}});
  stations.AwaitAll();
  ASSERT_EQ(
      Value("select count(*) from storypageassignmentdetails where storycode in ('RACE-01','RACE-02') and "
            "flow='Y'"),
      "1");
  const std::string flown = Value(
      "select storycode from storypageassignmentdetails where storycode in ('RACE-01','RACE-02') and "
      "flow='Y'");
  const int winner = flown == "RACE-01" ? 0 : 1;
  for (int w = 0; w < 2; ++w) {
    // Each flows the story of its page: RACE-01 on page 1, RACE-02 on page 2.
    EXPECT_EQ(ReadFile(signals_ + "/results-" + std::to_string(w)),
              RaceCode(w + 1) + (w == winner ? " body\n" : " none\n"));
    EXPECT_EQ(
        ReadFile(signals_ + "/messages-" + std::to_string(w)),
        w == winner
            ? ""
            : "message \"Similar Story Flown.\" \"Similar Story of this Story is ALREADY FLOWN\" -> OK\n");
  }
}

// FOLIO_RACE_SIMILAR: only the story of the workstation's page (RACE-01 on page 1, RACE-02 on
// page 2); else all of them.
TEST_F(ClusterRacesTest, DISABLED_FlowStories) {
  ASSERT_NO_FATAL_FAILURE(StartWorkstationSession("menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 " +
                                                  std::string(std::getenv("FOLIO_RACE_ROLE")) +
                                                  "\npress 1\nexpect dialog 32000\n"));
  const size_t before = transcript.lines().size();
  std::vector<int> stories;
  if (std::getenv("FOLIO_RACE_SIMILAR") != nullptr) {
    stories.push_back(role_ + 1);
  } else {
    for (int k = 1; k <= kStories; ++k) stories.push_back(k);
  }
  // Each take commits only once both have marked their story (at the take's read of its own mark):
  // the two commits reach the cluster together.
  size_t turn = 0;
  bool marked = false;
  State().db.beforeStatement = [&](const std::string& text) {
    if (text.rfind("Update storypageassignmentdetails set Flow='Y'", 0) == 0) {
      marked = true;
    } else if (marked && text.rfind("Select flow from storypageassignmentdetails", 0) == 0) {
      marked = false;
      MeetAtOnce("marked-" + std::to_string(turn));
    }
  };
  for (turn = 0; turn < stories.size(); ++turn) {
    const int k = stories[turn];
    ASSERT_TRUE(Meet("story-" + std::to_string(turn)));
    Run("pick 11 \"" + RaceHeadline(k) + "\"\nclick " + RaceClick(k) + "\n");
  }
  State().db.beforeStatement = nullptr;
  for (int k : stories)
    Write("results", RaceCode(k) + " " + (StoryBodyBox(RaceCode(k)) != 0 ? "body" : "none") + "\n");
  Write("messages", Messages(before));
}

// Both workstations save the template of one page that has none yet at the same moment (each
// commits once both have written the template's row): the cluster refuses one at its commit, and
// that one writes its rows again. Both are saved without a word; the row and the day's pages once.
TEST_F(ClusterRacesTest, BothSavingOneTemplateAtOnceSaveIt) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  Workstations stations;
  Start(&stations, "SaveTemplate");
  stations.AwaitAll();
  EXPECT_EQ(Value("select concat(count(*), '|', max(dummypath)) from layoutpagedummy where editioncode=1 and "
                  "pagecode=2 and pageno=9"),
            "1|Cit12-9");
  EXPECT_EQ(
      Value("select count(*) from layoutdailypagedummy where editioncode=1 and pagecode=2 and pageno=9"),
      "7");
  for (int w = 0; w < 2; ++w) {
    const std::string told = ReadFile(signals_ + "/messages-" + std::to_string(w));
    EXPECT_EQ(told, "") << told;
  }
}

TEST_F(ClusterRacesTest, DISABLED_SaveTemplate) {
  ASSERT_NO_FATAL_FAILURE(
      StartWorkstationSession("new 936 1548\nbox text 72 72 200 500\ntype A page made for the template\n",
                              "dialog 30000\nset 10 chief\nset 20 chief\npress 1\n"));
  const size_t before = transcript.lines().size();
  bool met = false;
  State().db.beforeStatement = [&](const std::string& text) {
    if (met || text.rfind("select pageday from layoutdailypagedummy", 0) != 0) return;
    met = true;
    MeetAtOnce("template-rows");
  };
  Run("menu \"&Save Template/&Save\"\ndialog 19000\npick 19011 \"City Edition\"\npick 19012 2\npick 19013 8\n"
      "set 19055 21.5\nset 19056 13\nset 19057 8\nset 19058 0.141\nset 19051 0.5\nset 19052 0.5\n"
      "set 19053 0.75\nset 19054 0.5\nset 19059 Extra\nset 19060 20\nset 19061 15\npress 19021\n"
      "expect dialog none\nexpect file c:\\folioset\\templates\\Cit12-9.lyd\n");
  State().db.beforeStatement = nullptr;
  EXPECT_TRUE(met);
  Write("messages", Messages(before));
}

// Both workstations queue a page thirty times, each time at the same moment: sixty rows with
// sixty consecutive numbers, none twice.
TEST_F(ClusterRacesTest, BothQueueingAtOnceGetNumbersOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(MakeClusterNewsroom());
  const int before = std::atoi(Value("select ifnull(max(sno),0) from cfoautosent").c_str());
  Workstations stations;
  Start(&stations, "QueuePages");
  stations.AwaitAll();
  std::set<int> numbers;
  std::string sno;
  db::ForEachRow(db::MainConnection(), "T1",
                 "select sno from cfoautosent where sno>" + std::to_string(before), {{&sno, 21}},
                 [&] { numbers.insert(std::atoi(sno.c_str())); });
  ASSERT_EQ(numbers.size(), static_cast<size_t>(2 * kTransfers));
  EXPECT_EQ(*numbers.begin(), before + 1);
  EXPECT_EQ(*numbers.rbegin(), before + 2 * kTransfers);
  EXPECT_EQ(
      Value("select count(*) from cfoautosent where sno>" + std::to_string(before) + " and empcode='E001'"),
      std::to_string(2 * kTransfers));
  for (int w = 0; w < 2; ++w) {
    const std::string told = ReadFile(signals_ + "/messages-" + std::to_string(w));
    EXPECT_EQ(told, "") << told;
  }
}

TEST_F(ClusterRacesTest, DISABLED_QueuePages) {
  ASSERT_NO_FATAL_FAILURE(StartWorkstationSession());
  const size_t before = transcript.lines().size();
  for (int t = 1; t <= kTransfers; ++t) {
    MeetAtOnce("queue-" + std::to_string(t));
    transfer_sql::QueueRow row;
    row.edition = "1";
    row.page = std::to_string(role_ + 1);
    row.date = "2026-12-05";
    row.pageName = "06122026-CTY-0" + std::to_string(role_ + 1);
    row.cfoFlag = "N";
    row.employee = "E001";
    db::CommandScope command;
    EXPECT_TRUE(QueuePage({"2"}, row)) << "transfer " << t;
  }
  Write("messages", Messages(before));
}

}  // namespace
}  // namespace folio::testing
