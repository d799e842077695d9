// A database that stops and starts again while the plug-in runs: a private server of its own (the
// shared one serves the other tests), stopped and restarted between and inside commands.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/control.h"
#include "plugin/base/entry_guard.h"
#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "tests/plugin/db/db_test_support.h"

namespace folio {
namespace {

std::string ServerDir() {
  const char* shared = std::getenv("NEWSROOM_DB_DIR");
  return (std::filesystem::path(shared != nullptr ? shared : "/tmp/newsroom-db").parent_path() /
          "reconnect-db")
      .string();
}

// Runs the newsroom script on the private server: start [--demo] | stop. The server is private even
// when the other tests use a shared one (FOLIO_DB_HOST): only a server of its own can be stopped.
bool Server(const std::string& arguments) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  if (script == nullptr) return false;
  std::string command = "FOLIO_DB_HOST= " + std::string(script) + " " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The private server, and its data source "newsroom" for the driver manager (set before its first
// use, which reads the data sources once).
class PrivateServer : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::remove_all(ServerDir());
    ASSERT_TRUE(Server("start '" + ServerDir() + "' --demo"));
    setenv("ODBCSYSINI", ServerDir().c_str(), 1);
    setenv("ODBCINI", (ServerDir() + "/odbc.ini").c_str(), 1);
  }
  void TearDown() override { Server("stop '" + ServerDir() + "'"); }
};
const auto* const kPrivateServer = ::testing::AddGlobalTestEnvironment(new PrivateServer);

class ReconnectTest : public testing::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The lock operations write their trace file into the plug-in's working folder.
    root_ = std::filesystem::temp_directory_path() / ("folio_reconnect_" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "c/folioset/foliosetR2");
    platform::SetRoot(root_.string());
    State().startup.dsn = "newsroom";
    ASSERT_TRUE(Server("start '" + ServerDir() + "'"));
    ASSERT_TRUE(CheckLogin("demo", "demo"));
    State().identity.loggedIn = true;
    messages_.clear();
  }
  void TearDown() override {
    DbTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  bool Stop() { return Server("stop '" + ServerDir() + "'"); }
  std::filesystem::path root_;
  bool Start() { return Server("start '" + ServerDir() + "'"); }
};

const char* const kConnectMessage = "[ERROR] Error in connecting to database.\n";

TEST_F(ReconnectTest, ARestartBetweenCommandsGoesUnnoticed) {
  {
    db::CommandScope command;
    EXPECT_EQ(db::EditionPageCount(1), 8u);
  }
  ASSERT_TRUE(Stop());
  ASSERT_TRUE(Start());
  {
    db::CommandScope command;
    EXPECT_EQ(db::EditionPageCount(1), 8u);
    EXPECT_EQ(db::LogicalPageNumber(3, "1"), 33u);  // the supplement's first page prints as 33
    LoadPaperDate();
    EXPECT_FALSE(State().paperDate.workDate.empty());
  }
  EXPECT_EQ(Messages(), "");
}

// A change is never sent twice. Before a command's first change the connection is found dead and
// opened again, so a restart between commands goes unnoticed and the change is made once. A change
// sent on a connection that was lost after that (the server may have made it before it went; a
// frozen cluster node makes it when it runs on) is not run again: the user is told as for a database
// out of reach, and the next command works.
TEST_F(ReconnectTest, AChangeIsMadeOnceWhateverTheConnectionDoes) {
  const std::string count = "select count(*) from backuptable where sqlstatement like 'reconnect-%'";
  auto change = [](const std::string& mark) {
    return db::RunChange(db::MainConnection(), "C1",
                         "insert into backuptable(sqlstatement) values('reconnect-" + mark + "')", false);
  };
  auto rowsNow = [&] {
    std::string rows;
    db::CommandScope command;
    EXPECT_TRUE(db::FetchOne(db::MainConnection(), "C1", count, {{&rows, 20}}));
    return rows;
  };
  ASSERT_EQ(rowsNow(), "0");

  ASSERT_TRUE(Stop());
  ASSERT_TRUE(Start());
  {
    db::CommandScope command;
    EXPECT_EQ(change("after-restart"), db::ChangeResult::kDone);
  }
  EXPECT_EQ(Messages(), "");
  EXPECT_EQ(rowsNow(), "1");

  {
    db::CommandScope command;
    EXPECT_EQ(change("before"), db::ChangeResult::kDone);
    ASSERT_TRUE(Stop());
    ASSERT_TRUE(Start());
    EXPECT_EQ(change("lost"), db::ChangeResult::kError);
  }
  EXPECT_EQ(Messages(), kConnectMessage);
  messages_.clear();
  EXPECT_EQ(rowsNow(), "2");
  EXPECT_EQ(Messages(), "");
}

TEST_F(ReconnectTest, AStoppedDatabaseIsToldOncePerCommandAndFoundAgainWhenBack) {
  ASSERT_TRUE(Stop());
  // Every kind of work a command does, on the main connection and on connections of its own: one
  // message for the whole command, none of the driver's.
  PageRef page;
  page.edition = 1;
  page.page = 1;
  page.logicalPage = 1;
  page.date.issueDate = "2026-12-06";
  {
    db::CommandScope command;
    State().paperDate.workDate = "kept";
    LoadPaperDate();
    EXPECT_EQ(State().paperDate.workDate, "kept");
    EXPECT_EQ(db::EditionPageCount(1), 0u);
    EXPECT_EQ(db::LogicalPageNumber(1, "3"), 3u);
    EXPECT_EQ(PageHolder(page), "N");
    EXPECT_EQ(LockPage(page, "2026-12-05 10:00:00"), LockResult::kError);
    EXPECT_TRUE(db::DatabaseUnreachable());
  }
  EXPECT_EQ(Messages(), kConnectMessage);
  messages_.clear();
  // Each entry from the host is a command of its own: it tries again, and is told again, once.
  for (int entry = 0; entry < 2; ++entry) {
    GuardEntry("test entry", 0, [] {
      EXPECT_EQ(db::EditionPageCount(1), 0u);
      EXPECT_EQ(db::EditionPageCount(2), 0u);
      return 0;
    });
    EXPECT_EQ(Messages(), kConnectMessage);
    messages_.clear();
  }

  ASSERT_TRUE(Start());
  {
    db::CommandScope command;
    EXPECT_EQ(db::EditionPageCount(1), 8u);
    EXPECT_EQ(LockPage(page, "2026-12-05 10:00:00"), LockResult::kHeld);
    EXPECT_FALSE(db::DatabaseUnreachable());
  }
  EXPECT_EQ(Messages(), "");
}

// The palette's idle tick is no command of the user's: with the database down it says so once, not
// at every tick; the user's own commands are told each time; once the database is back and lost
// again, the tick says so once more.
TEST_F(ReconnectTest, BackgroundCommandsTellAStoppedDatabaseOnce) {
  auto tick = [] {
    GuardEntry("idle tick", 0, [] {
      db::BackgroundCommand background;
      EXPECT_EQ(db::EditionPageCount(1), 0u);
      return 0;
    });
  };
  ASSERT_TRUE(Stop());
  for (int i = 0; i < 3; ++i) tick();
  EXPECT_EQ(Messages(), kConnectMessage);
  messages_.clear();
  GuardEntry("menu command", 0, [] { return static_cast<int>(db::EditionPageCount(1)); });
  EXPECT_EQ(Messages(), kConnectMessage);
  messages_.clear();
  tick();
  EXPECT_EQ(Messages(), "");

  ASSERT_TRUE(Start());
  GuardEntry("idle tick", 0, [] {
    db::BackgroundCommand background;
    EXPECT_EQ(db::EditionPageCount(1), 8u);
    return 0;
  });
  ASSERT_TRUE(Stop());
  tick();
  tick();
  EXPECT_EQ(Messages(), kConnectMessage);
  ASSERT_TRUE(Start());
}

}  // namespace
}  // namespace folio
