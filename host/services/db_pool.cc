/*
 * Keeps one idle list per data source, user and password. open pops the newest idle connection for
 * those three and pings it, and connects anew when none is usable. close resets a connection the
 * pool opened and pushes it back, first dropping aged entries and the oldest entry when the list
 * is full. mutex_ guards idle_ and inUse_. Pings, resets and new connects run outside the lock,
 * and inUse_ is how close tells the pool's own connections apart.
 */
#include "host/services/db_pool.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace folio::host {

namespace {

// This is the upper limit on perKey when it is read from the environment.
constexpr size_t kMostPerKey = 64;

}  // namespace

DbPool::Options DbPool::FromEnvironment() {
  Options options;
  const char* value = std::getenv("FOLIO_DB_POOL");
  if (value == nullptr || *value == '\0') return options;
  const std::string text = value;
  if (text == "off" || text == "no") {
    options.perKey = 0;
    return options;
  }
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  // Only a whole non-negative decimal counts. "8" keeps 8 and "100" is cut to 64, while "5x" or
  // "-1" leaves the default of 4.
  if (end != value && *end == '\0' && n >= 0) options.perKey = std::min(static_cast<size_t>(n), kMostPerKey);
  return options;
}

DbPool::DbPool(Options options) : options_(options) {}

DbPool::~DbPool() { closeIdle(); }

void DbPool::Disconnect(void* environment, void* connection) {
  if (connection != nullptr) {
    SQLDisconnect(static_cast<SQLHDBC>(connection));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(connection));
  }
  if (environment != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(environment));
}

// Back to how a new connection starts: no open unit, autocommit on. The rollback is also the last
// word with the server: a connection whose server went away fails it and is not kept.
bool DbPool::Reset(void* connection) {
  SQLHDBC dbc = static_cast<SQLHDBC>(connection);
  // The current mode is read first, so autocommit is set again only when the plug-in had turned it
  // off.
  SQLUINTEGER autocommit = SQL_AUTOCOMMIT_ON;
  if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, &autocommit, 0, nullptr))) return false;
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK))) return false;
  if (autocommit == SQL_AUTOCOMMIT_ON) return true;
  return SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER));
}

// MariaDB's driver answers this by pinging the server.
bool DbPool::Alive(void* connection) {
  SQLUINTEGER dead = SQL_CD_TRUE;
  SQLRETURN rc =
      SQLGetConnectAttr(static_cast<SQLHDBC>(connection), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr);
  return SQL_SUCCEEDED(rc) && dead == SQL_CD_FALSE;
}

void DbPool::dropAged(std::vector<Idle>& list) {
  const Clock::time_point now = now_();
  size_t aged = 0;
  while (aged < list.size() && now - list[aged].since > options_.idleLimit) ++aged;
  for (size_t i = 0; i < aged; ++i) Disconnect(list[i].environment, list[i].connection);
  list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(aged));
}

int DbPool::open(const char* dsn, const char* user, const char* password, void** environment,
                 void** connection) {
  void* env = nullptr;
  void* dbc = nullptr;
  if (environment) *environment = nullptr;
  if (connection) *connection = nullptr;
  // Null strings key as empty, so a null password and an empty one share idle connections.
  Key key{dsn ? dsn : "", user ? user : "", password ? password : ""};
  // Every path breaks, so this runs at most once. The candidate is popped under the lock but
  // pinged outside it, so a hanging server does not block other threads.
  for (;;) {
    Idle candidate{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto at = idle_.find(key);
      if (at == idle_.end()) break;
      dropAged(at->second);
      if (at->second.empty()) {
        idle_.erase(at);
        break;
      }
      candidate = at->second.back();
      at->second.pop_back();
    }
    if (Alive(candidate.connection)) {
      env = candidate.environment;
      dbc = candidate.connection;
      break;
    }
    Disconnect(candidate.environment, candidate.connection);
    // A dead candidate takes the rest of its key's idle list with it, and a new connection is
    // opened below.
    dropKey(key);
    break;
  }
  if (dbc == nullptr &&
      connector_.connect(std::get<0>(key), std::get<1>(key), std::get<2>(key), &env, &dbc) == 0)
    return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before it is handed out, so close can find its key and treat it as the pool's own.
    inUse_[dbc] = std::move(key);
  }
  if (environment) *environment = env;
  if (connection) *connection = dbc;
  // With a null out pointer, the caller cannot receive the connection, so it is given straight
  // back and the call still returns 1.
  if (environment == nullptr || connection == nullptr) close(env, dbc);  // nowhere to hand it
  return 1;
}

void DbPool::close(void* environment, void* connection) {
  Key key;
  bool known = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = inUse_.find(connection);
    if (at != inUse_.end()) {
      key = std::move(at->second);
      inUse_.erase(at);
      known = true;
    }
  }
  // Unknown connections, null handles and pooling turned off are all closed outright, never kept.
  if (!known || connection == nullptr || environment == nullptr || options_.perKey == 0) {
    Disconnect(environment, connection);
    return;
  }
  if (!Reset(connection)) {
    Disconnect(environment, connection);
    dropKey(key);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Idle>& list = idle_[key];
  dropAged(list);
  // When the list is full, the oldest idle connection makes room. For example, with perKey 4 and
  // four idle, the front one is closed and the list stays at four.
  if (list.size() >= options_.perKey) {
    Disconnect(list.front().environment, list.front().connection);
    list.erase(list.begin());
  }
  list.push_back({environment, connection, now_()});
}

void DbPool::dropKey(const Key& key) {
  std::vector<Idle> dropped;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto at = idle_.find(key);
    if (at == idle_.end()) return;
    dropped.swap(at->second);
    idle_.erase(at);
  }
  for (const Idle& c : dropped) Disconnect(c.environment, c.connection);
}

void DbPool::closeIdle() {
  // Disconnects run under the lock here, so an open or close on another thread waits until all
  // idle connections are closed.
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& [key, list] : idle_) {
    for (const Idle& c : list) Disconnect(c.environment, c.connection);
  }
  idle_.clear();
}

size_t DbPool::idleCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = 0;
  for (const auto& [key, list] : idle_) n += list.size();
  return n;
}

}  // namespace folio::host
