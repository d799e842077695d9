#include "host/services/db_pool.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace folio::host {

namespace {

constexpr size_t kMostPerKey = 64;

// One try at a new connection; `state` gets the driver's SQLSTATE when it fails.
int ConnectOnce(const std::string& dsn, const std::string& user, const std::string& password,
                void** environment, void** connection, std::string* state) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return 0;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
  }
  // Never wait for ever on a server that does not answer.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(10), 0);
  std::string d = dsn, u = user, p = password;
  SQLRETURN rc =
      SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(d.data()), SQL_NTS, reinterpret_cast<SQLCHAR*>(u.data()),
                 SQL_NTS, reinterpret_cast<SQLCHAR*>(p.data()), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    SQLCHAR sqlState[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR message[256];
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(
            SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, sqlState, &native, message, sizeof message, &length)))
      *state = reinterpret_cast<const char*>(sqlState);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
  }
  *environment = env;
  *connection = dbc;
  return 1;
}

// A new connection, as the plug-in's connections have always been opened. A connection refused for
// any other reason than the account (28000) or the data source's settings (IM...) is tried once more
// after a short pause: right after a cluster node dies, the next node may not take it for a moment.
int Connect(const std::string& dsn, const std::string& user, const std::string& password, void** environment,
            void** connection) {
  std::string state;
  if (ConnectOnce(dsn, user, password, environment, connection, &state)) return 1;
  if (state == "28000" || state.rfind("IM", 0) == 0) return 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  state.clear();
  return ConnectOnce(dsn, user, password, environment, connection, &state);
}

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
  Key key{dsn ? dsn : "", user ? user : "", password ? password : ""};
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
  }
  if (dbc == nullptr && Connect(std::get<0>(key), std::get<1>(key), std::get<2>(key), &env, &dbc) == 0)
    return 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    inUse_[dbc] = std::move(key);
  }
  if (environment) *environment = env;
  if (connection) *connection = dbc;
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
  if (!known || connection == nullptr || environment == nullptr || options_.perKey == 0 ||
      !Reset(connection)) {
    Disconnect(environment, connection);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Idle>& list = idle_[key];
  dropAged(list);
  if (list.size() >= options_.perKey) {
    Disconnect(list.front().environment, list.front().connection);
    list.erase(list.begin());
  }
  list.push_back({environment, connection, now_()});
}

void DbPool::closeIdle() {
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
