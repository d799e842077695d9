// The host's pool of database connections against the test run's MariaDB server: nothing a use
// leaves on a connection reaches the next one, no dead connection and no connection of another data
// source or account is handed out, idle ones age out, and turned off it closes every connection.
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "host/services/db_pool.h"

namespace folio::host {
namespace {

constexpr const char* kDsn = "t_pool";
constexpr const char* kOtherDsn = "t_pool_other";

bool MakeDatabase(const std::string& name) {
  const char* script = std::getenv("NEWSROOM_DB_SCRIPT");
  const char* dir = std::getenv("NEWSROOM_DB_DIR");
  if (script == nullptr || dir == nullptr) return false;
  return std::system((std::string(script) + " newdb '" + dir + "' " + name + " >/dev/null").c_str()) == 0;
}

class Databases : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(MakeDatabase(kDsn));
    ASSERT_TRUE(MakeDatabase(kOtherDsn));
  }
};
const auto* const kDatabases = ::testing::AddGlobalTestEnvironment(new Databases);

// One connection as the plug-in holds it.
struct Conn {
  void* env = nullptr;
  void* dbc = nullptr;
};

bool Exec(void* dbc, const std::string& text) {
  SQLHSTMT s = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &s))) return false;
  std::string t = text;
  const bool ok = SQL_SUCCEEDED(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS));
  SQLFreeHandle(SQL_HANDLE_STMT, s);
  return ok;
}

// The first column of the first row; "error" when the statement fails.
std::string Value(void* dbc, const std::string& text) {
  SQLHSTMT s = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc), &s))) return "error";
  std::string t = text;
  std::string value = "error";
  char buffer[256] = {};
  SQLLEN indicator = 0;
  if (SQL_SUCCEEDED(SQLExecDirect(s, reinterpret_cast<SQLCHAR*>(t.data()), SQL_NTS))) {
    SQLRETURN rc = SQLFetch(s);
    if (rc == SQL_NO_DATA)
      value = "no row";
    else if (SQL_SUCCEEDED(rc) &&
             SQL_SUCCEEDED(SQLGetData(s, 1, SQL_C_CHAR, buffer, sizeof buffer, &indicator)))
      value = indicator == SQL_NULL_DATA ? "NULL" : buffer;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, s);
  return value;
}

SQLUINTEGER Autocommit(void* dbc) {
  SQLUINTEGER value = 99;
  SQLGetConnectAttr(static_cast<SQLHDBC>(dbc), SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
  return value;
}

class DbPoolTest : public ::testing::Test {
 protected:
  Conn Open(const char* dsn = kDsn, const char* user = "folio", const char* password = "folio") {
    Conn c;
    EXPECT_EQ(pool_.open(dsn, user, password, &c.env, &c.dbc), 1) << dsn << " " << user;
    return c;
  }
  void Close(Conn& c) {
    pool_.close(c.env, c.dbc);
    c = Conn{};
  }
  static std::string Id(const Conn& c) { return Value(c.dbc, "select connection_id()"); }

  DbPool::Clock::time_point now_ = DbPool::Clock::now();
  DbPool pool_{DbPool::Options{}};
};

TEST_F(DbPoolTest, AConnectionGivenBackIsTakenAgainWithNothingOfItsLastUse) {
  Conn setup = Open();
  ASSERT_TRUE(Exec(setup.dbc, "create table if not exists carried(n int) engine=InnoDB"));
  ASSERT_TRUE(Exec(setup.dbc, "delete from carried"));
  Close(setup);

  // A unit of work left open: autocommit off, a row written, never committed.
  Conn first = Open();
  const std::string id = Id(first);
  ASSERT_EQ(SQLSetConnectAttr(static_cast<SQLHDBC>(first.dbc), SQL_ATTR_AUTOCOMMIT,
                              reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER),
            SQL_SUCCESS);
  ASSERT_TRUE(Exec(first.dbc, "insert into carried values (1)"));
  Close(first);
  EXPECT_EQ(pool_.idleCount(), 1u);

  Conn again = Open();
  EXPECT_EQ(Id(again), id) << "the idle connection is taken again";
  EXPECT_EQ(Autocommit(again.dbc), static_cast<SQLUINTEGER>(SQL_AUTOCOMMIT_ON));
  EXPECT_EQ(Value(again.dbc, "select count(*) from carried"), "0") << "the open unit was rolled back";
  EXPECT_EQ(Value(again.dbc, "select @@in_transaction"), "0");
  // Its next change stands on its own: another connection sees it at once.
  ASSERT_TRUE(Exec(again.dbc, "insert into carried values (2)"));
  Conn other = Open();
  EXPECT_NE(Id(other), id);
  EXPECT_EQ(Value(other.dbc, "select count(*) from carried"), "1");
  Close(again);
  Close(other);
}

// A connection the server dropped while it waited idle (a restart, a node gone, the server's own
// time-out) is not handed out: the pool opens a working one instead.
TEST_F(DbPoolTest, ADeadIdleConnectionIsNeverHandedOut) {
  Conn victim = Open();
  Conn killer = Open();
  const std::string id = Id(victim);
  Close(victim);
  ASSERT_TRUE(Exec(killer.dbc, "kill connection " + id));
  Close(killer);
  ASSERT_EQ(pool_.idleCount(), 2u);

  // The most recent first (the killer's, alive), then the dead one is found and dropped.
  Conn a = Open();
  Conn b = Open();
  for (const Conn* c : {&a, &b}) {
    EXPECT_NE(Id(*c), id);
    EXPECT_EQ(Value(c->dbc, "select 1"), "1");
  }
  Close(a);
  Close(b);
}

TEST_F(DbPoolTest, OnlyTheSameDataSourceUserAndPasswordShareConnections) {
  Conn mine = Open();
  const std::string id = Id(mine);
  Close(mine);
  // An account that is not the one pooled cannot log in, even with a good connection idle.
  struct Refused {
    const char* user;
    const char* password;
  } refused[] = {{"folio", "wrong"}, {"folio", ""}, {"nobody", "folio"}};
  for (const Refused& r : refused) {
    Conn c;
    EXPECT_EQ(pool_.open(kDsn, r.user, r.password, &c.env, &c.dbc), 0) << r.user << "/" << r.password;
    EXPECT_EQ(c.dbc, nullptr);
  }
  Conn other = Open(kOtherDsn);
  EXPECT_NE(Id(other), id);
  EXPECT_EQ(Value(other.dbc, "select database()"), kOtherDsn);
  Close(other);
  Conn again = Open();
  EXPECT_EQ(Id(again), id);
  EXPECT_EQ(Value(again.dbc, "select database()"), kDsn);
  Close(again);
}

TEST_F(DbPoolTest, IdleConnectionsAgeOutAndTheListStaysSmall) {
  pool_.setClock([this] { return now_; });
  Conn c = Open();
  const std::string id = Id(c);
  Close(c);
  now_ += std::chrono::seconds(59);
  c = Open();
  EXPECT_EQ(Id(c), id);
  Close(c);
  now_ += std::chrono::seconds(61);
  c = Open();
  EXPECT_NE(Id(c), id) << "older than the idle limit: closed, a new one opened";
  Close(c);

  std::vector<Conn> many;
  for (int i = 0; i < 6; ++i) many.push_back(Open());
  for (Conn& m : many) Close(m);
  EXPECT_EQ(pool_.idleCount(), DbPool::Options{}.perKey);
  pool_.closeIdle();
  EXPECT_EQ(pool_.idleCount(), 0u);
}

// Closed idle connections are gone from the server; turned off, the pool closes every connection.
TEST_F(DbPoolTest, ClosedMeansClosedOnTheServer) {
  DbPool off{DbPool::Options{0}};
  Conn watcher = Open(kOtherDsn);
  const auto count = [&](const std::string& id) {
    return Value(watcher.dbc, "select count(*) from information_schema.processlist where id = " + id);
  };
  // The server ends a thread a moment after its client said goodbye: wait for it, a while at most.
  const auto gone = [&](const std::string& id) {
    for (int i = 0; i < 100 && count(id) != "0"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return count(id) == "0";
  };
  Conn c;
  ASSERT_EQ(off.open(kDsn, "folio", "folio", &c.env, &c.dbc), 1);
  std::string id = Id(c);
  off.close(c.env, c.dbc);
  EXPECT_EQ(off.idleCount(), 0u);
  EXPECT_TRUE(gone(id));

  c = Open();
  id = Id(c);
  Close(c);
  EXPECT_EQ(count(id), "1");
  pool_.closeIdle();
  EXPECT_TRUE(gone(id));
  Close(watcher);
}

}  // namespace
}  // namespace folio::host
