// A workstation on a three-node newsroom cluster through one address (the driver's list of the
// nodes, or the proxy), and the node it works on killed in the middle of its session: the next
// command goes through another node, and what was committed before (the page's lock, the story
// flown) is all there with what comes after.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "plugin/base/box_tags.h"
#include "tests/plugin/support/live_session_fixture.h"
#include "tests/plugin/support/race_stories.h"
#include "tests/plugin/support/workstation_processes.h"

namespace folio::testing {
namespace {

constexpr const char* kDsn = "t_cl_fail";
constexpr const char* kServerCopy = "s/Layoutpages/2026-12-05/06122026-CTY-01.lyd";
constexpr const char* kHolder =
    "select concat(ifnull(status1,''),'/',ifnull(userid,'')) from pagerelease where EduOrSupCode=1 and "
    "PageNo=1 and pagedate='2026-12-06'";

constexpr const char* kOpenCityPageOne =
    "menu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog 32000\n";

// The process id of node `i` of the test's cluster, 0 when it is not running.
pid_t NodePid(int i) {
  const char* dir = std::getenv("FOLIO_CLUSTER_DIR");
  if (dir == nullptr) return 0;
  std::ifstream in(std::string(dir) + "/node" + std::to_string(i) + "/mysqld.pid");
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Starts whatever node of the test's cluster is not running (a node killed by a case before); it
// joins the others and catches up before this returns.
bool AllNodesUp() {
  const char* dir = std::getenv("FOLIO_CLUSTER_DIR");
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  if (dir == nullptr || script == nullptr) return false;
  const std::string command = std::string("bash '") + script + "' start '" + dir + "' 3 >/dev/null";
  return std::system(command.c_str()) == 0;
}

// True once the process is gone (or only its exit remains to be collected).
bool Gone(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  return !(status >> pidText >> name >> state) || state == "Z";
}

// The workstation's address: the data source's name after the database's ("" is the driver's list).
class ClusterFailoverTest : public LiveSessionFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ClusterFailoverTest, ANodeKilledMidSessionLosesNothingAndTheNextCommandGoesElsewhere) {
  ASSERT_TRUE(AllNodesUp());
  ASSERT_NO_FATAL_FAILURE(MakeNewsroom(kDsn));
  for (const char* folder : {"c/Layoutpages", "c/folioset/logs", "s/Layoutpages"})
    std::filesystem::create_directories(std::filesystem::path(root_) / folder);
  platform::MapDrive('s', root_ + "/s");
  ASSERT_NO_FATAL_FAILURE(StartSession(RaceWorkstationSettings(kDsn + GetParam()), kRaceLogIn));
  ASSERT_NO_FATAL_FAILURE(MakeRaceStories(2));
  Run(kOpenCityPageOne);
  Run("pick 11 \"" + RaceHeadline(1) + "\"\nclick " + RaceClick(1) + "\n");
  ASSERT_NE(StoryBodyBox(RaceCode(1)), 0u);
  // The node the workstation works on: the first in the list, or the proxy's choice.
  const std::string nodeName = Value("select @@wsrep_node_name");
  ASSERT_EQ(nodeName.rfind("node", 0), 0u) << nodeName;
  const std::string holder = Value(kHolder);
  ASSERT_NE(holder, "/");

  const pid_t node = NodePid(std::atoi(nodeName.c_str() + 4));
  ASSERT_GT(node, 0);
  ASSERT_EQ(kill(node, SIGKILL), 0);
  for (int i = 0; i < 400 && !Gone(node); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(Gone(node));

  // The next command: the second story flown through another node, then the host's own save.
  const size_t from = transcript.lines().size();
  Run("pick 11 \"" + RaceHeadline(2) + "\"\nclick " + RaceClick(2) + "\n");
  EXPECT_NE(StoryBodyBox(RaceCode(2)), 0u) << Transcript(from);
  EXPECT_NE(Value("select @@wsrep_node_name"), nodeName);
  EXPECT_EQ(Value(kHolder), holder) << "the page is still held by this workstation";
  Run("save\n");
  EXPECT_FALSE(TranscriptHas("message ", from)) << Transcript(from);

  // Both stories flown on page 1, the page given back after its copy reached the server.
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(
        Value("select group_concat(concat(pageno,flow) order by pageno) from storypageassignmentdetails "
              "where storycode='" +
              RaceCode(k) + "'"),
        "1Y,2N")
        << RaceCode(k);
  }
  EXPECT_EQ(Value(kHolder), "/");
  const std::filesystem::path copy = std::filesystem::path(root_) / kServerCopy;
  ASSERT_TRUE(std::filesystem::exists(copy));

  // The page opened again from the server holds both stories.
  Run("close\nmenu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog 32000\n");
  EXPECT_NE(StoryBodyBox(RaceCode(1)), 0u);
  EXPECT_NE(StoryBodyBox(RaceCode(2)), 0u);
  EXPECT_EQ(Transcript(from).find("SQLState"), std::string::npos) << Transcript(from);
}

INSTANTIATE_TEST_SUITE_P(Addresses, ClusterFailoverTest, ::testing::Values("", "_proxy"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("DriverList") : std::string("Proxy");
                         });

}  // namespace
}  // namespace folio::testing
