// A workstation on a three-node newsroom cluster through one address (the driver's list of the
// nodes, or the proxy), and the node it works on killed in the middle of its session: the next
// command goes through another node, and what was committed before (the page's lock, the story
// flown) is all there with what comes after. And a node that is up but cannot serve: the proxy
// sends no new connection to it until it serves again.
#include <signal.h>

#include <array>
#include <chrono>
#include <cstdio>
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

// What a shell command printed (its first line), "" when it failed.
std::string FirstLine(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  std::array<char, 512> line{};
  const bool read = std::fgets(line.data(), line.size(), pipe) != nullptr;
  const int status = pclose(pipe);
  if (!read || status != 0) return "";
  std::string text = line.data();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Runs statements as the administrator on node `i` (through its socket); true when they ran.
bool OnNode(int i, const std::string& statements) {
  const std::string dir = std::getenv("FOLIO_CLUSTER_DIR");
  const std::string command = "mariadb --defaults-file='" + dir + "/node" + std::to_string(i) +
                              "/my.cnf' -uroot -N -B -e \"" + statements + "\" >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The node a new connection through the proxy lands on (its answer to @@wsrep_node_name), "" when
// the connection or the query failed.
std::string NodeThroughProxy() {
  const std::string dir = std::getenv("FOLIO_CLUSTER_DIR");
  int base = 0, nodes = 0;
  std::ifstream(dir + "/cluster.ports") >> base >> nodes;
  if (base == 0) return "";
  const int proxyPort = base + nodes * 4;
  return FirstLine("mariadb --host=127.0.0.1 --port=" + std::to_string(proxyPort) +
                   " --protocol=tcp --connect-timeout=5 -ufolio -pfolio -N -B -e 'select @@wsrep_node_name' "
                   "2>/dev/null");
}

// Waits until new connections through the proxy land on `node`; false after `seconds`.
bool ProxySendsTo(const std::string& node, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (NodeThroughProxy() != node) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

// Node 1 (the proxy's first) made unable to serve while it still takes connections, then made to
// serve again: while it cannot, new connections through the proxy go to node 2; after, to it again.
TEST(ClusterProxyCheckTest, ANodeThatCannotServeGetsNoConnectionsUntilItServesAgain) {
  ASSERT_NE(std::getenv("FOLIO_CLUSTER_DIR"), nullptr);
  ASSERT_TRUE(AllNodesUp());
  struct Case {
    const char* state;
    const char* stop;
    const char* serve;
  };
  const Case cases[] = {
      {"desynced", "set global wsrep_desync=ON", "set global wsrep_desync=OFF"},
      {"refusing queries", "set global wsrep_reject_queries=ALL", "set global wsrep_reject_queries=NONE"},
      {"desynced and refusing queries", "set global wsrep_desync=ON; set global wsrep_reject_queries=ALL",
       "set global wsrep_reject_queries=NONE; set global wsrep_desync=OFF"},
      // Cut off from the other two: alone it is not the cluster's primary part and is not ready.
      {"cut off from the others", "set global wsrep_provider_options='gmcast.isolate=1'",
       "set global wsrep_provider_options='gmcast.isolate=0'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_TRUE(ProxySendsTo("node1", 60)) << "node 1 serving to begin with";
    ASSERT_TRUE(OnNode(1, c.stop));
    EXPECT_TRUE(ProxySendsTo("node2", 15));
    ASSERT_TRUE(OnNode(1, c.serve));
    EXPECT_TRUE(ProxySendsTo("node1", 60));
  }
}

// True once node `i` is back in the whole cluster of three, synced (a node that was frozen rejoins
// by itself once it runs again); false after `seconds`.
bool NodeBackInCluster(int i, int seconds) {
  const std::string dir = std::getenv("FOLIO_CLUSTER_DIR");
  const std::string ask = "mariadb --defaults-file='" + dir + "/node" + std::to_string(i) +
                          "/my.cnf' -uroot -N -B --connect-timeout=2 -e \"select concat(variable_value,'/',"
                          "(select variable_value from information_schema.global_status where "
                          "variable_name='wsrep_cluster_size')) from information_schema.global_status where "
                          "variable_name='wsrep_local_state_comment'\" 2>/dev/null";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (FirstLine(ask) != "Synced/3") {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return true;
}

// Holds node `i`'s process stopped (SIGSTOP: its machine still takes connections and keeps the open
// ones, nothing answers, as a frozen machine) and lets it go on when it goes out of scope, whatever
// the test came to, then waits for it to rejoin, so that the next case and the cluster's stop find
// it serving. (The cluster's stop lets a stopped node go on as well, for a test cut short.)
class FrozenNode {
 public:
  explicit FrozenNode(int i) : node_(i), pid_(NodePid(i)) { frozen_ = pid_ > 0 && kill(pid_, SIGSTOP) == 0; }
  ~FrozenNode() {
    if (!frozen_) return;
    kill(pid_, SIGCONT);
    EXPECT_TRUE(NodeBackInCluster(node_, 180)) << "node " << node_ << " did not rejoin";
  }
  FrozenNode(const FrozenNode&) = delete;
  FrozenNode& operator=(const FrozenNode&) = delete;
  bool frozen() const { return frozen_; }

 private:
  int node_;
  pid_t pid_;
  bool frozen_ = false;
};

// The workstation's address: the data source's name after the database's ("" is the driver's list).
class ClusterFailoverTest : public LiveSessionFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  // A workstation on the cluster with City page 1 open and the first race story flown on it: the
  // node it works on (the first in the list, or the proxy's choice) and the page's holder noted.
  void StartWithOneStoryFlown() {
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
    nodeName_ = Value("select @@wsrep_node_name");
    ASSERT_EQ(nodeName_.rfind("node", 0), 0u) << nodeName_;
    holder_ = Value(kHolder);
    ASSERT_NE(holder_, "/");
  }

  // The next command after the node was lost: the second story flown through another node, then the
  // host's own save; both stories flown on page 1, the page given back after its copy reached the
  // server.
  void ExpectTheNextCommandGoesElsewhere(size_t from) {
    Run("pick 11 \"" + RaceHeadline(2) + "\"\nclick " + RaceClick(2) + "\n");
    EXPECT_NE(StoryBodyBox(RaceCode(2)), 0u) << Transcript(from);
    EXPECT_NE(Value("select @@wsrep_node_name"), nodeName_);
    EXPECT_EQ(Value(kHolder), holder_) << "the page is still held by this workstation";
    Run("save\n");
    EXPECT_FALSE(TranscriptHas("message ", from)) << Transcript(from);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_EQ(
          Value("select group_concat(concat(pageno,flow) order by pageno) from storypageassignmentdetails "
                "where storycode='" +
                RaceCode(k) + "'"),
          "1Y,2N")
          << RaceCode(k);
    }
    EXPECT_EQ(Value(kHolder), "/");
  }

  std::string nodeName_, holder_;
};

TEST_P(ClusterFailoverTest, ANodeKilledMidSessionLosesNothingAndTheNextCommandGoesElsewhere) {
  ASSERT_NO_FATAL_FAILURE(StartWithOneStoryFlown());
  const pid_t node = NodePid(std::atoi(nodeName_.c_str() + 4));
  ASSERT_GT(node, 0);
  ASSERT_EQ(kill(node, SIGKILL), 0);
  for (int i = 0; i < 400 && !Gone(node); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  ASSERT_TRUE(Gone(node));

  const size_t from = transcript.lines().size();
  ExpectTheNextCommandGoesElsewhere(from);
  const std::filesystem::path copy = std::filesystem::path(root_) / kServerCopy;
  ASSERT_TRUE(std::filesystem::exists(copy));

  // The page opened again from the server holds both stories.
  Run("close\nmenu \"Open &Page\"\ndialog 26000\npick 4 0\npick 6 0\npress 1\nexpect dialog 32000\n");
  EXPECT_NE(StoryBodyBox(RaceCode(1)), 0u);
  EXPECT_NE(StoryBodyBox(RaceCode(2)), 0u);
  EXPECT_EQ(Transcript(from).find("SQLState"), std::string::npos) << Transcript(from);
}

// The node the workstation works on frozen between two commands: the next command finds no answer
// on its connections within the data source's time-outs and goes on through another node, with
// nothing committed lost; the frozen node is evicted by the others meanwhile.
TEST_P(ClusterFailoverTest, ANodeFrozenMidSessionHoldsNothingUpAndTheNextCommandGoesElsewhere) {
  ASSERT_NO_FATAL_FAILURE(StartWithOneStoryFlown());
  FrozenNode frozen(std::atoi(nodeName_.c_str() + 4));
  ASSERT_TRUE(frozen.frozen());

  const size_t from = transcript.lines().size();
  ExpectTheNextCommandGoesElsewhere(from);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(root_) / kServerCopy));
}

INSTANTIATE_TEST_SUITE_P(Addresses, ClusterFailoverTest, ::testing::Values("", "_proxy"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("DriverList") : std::string("Proxy");
                         });

}  // namespace
}  // namespace folio::testing
