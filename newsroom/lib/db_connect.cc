#include "newsroom/lib/db_connect.h"

#include <odbcinst.h>
#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <thread>

namespace folio::newsroom {

namespace {

// Never wait for ever on a server that does not answer (the data source's CONN_TIMEOUT, where it
// has one, is what the MariaDB driver goes by).
constexpr SQLULEN kLoginTimeoutSeconds = 10;

// A value whole inside the driver's connection string: braces, a "}" in it doubled.
std::string Braced(const std::string& value) {
  std::string out = "{";
  for (char c : value) out += c == '}' ? std::string("}}") : std::string(1, c);
  return out + "}";
}

// One try at a new connection; `servers` (when not empty) replaces the data source's SERVER.
// `state` and `message` get the driver's SQLSTATE and words when it fails.
int ConnectOnce(const std::string& dsn, const std::string& user, const std::string& password,
                const std::string& servers, void** environment, void** connection, std::string* state,
                std::string* message) {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    *message = "cannot start ODBC";
    return 0;
  }
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    *message = "cannot start ODBC";
    return 0;
  }
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(kLoginTimeoutSeconds), 0);
  std::string d = dsn, u = user, p = password;
  SQLRETURN rc;
  if (servers.empty()) {
    rc = SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(d.data()), SQL_NTS, reinterpret_cast<SQLCHAR*>(u.data()),
                    SQL_NTS, reinterpret_cast<SQLCHAR*>(p.data()), SQL_NTS);
  } else {
    // The data source's other settings stay; the connection string's SERVER goes before its own.
    std::string text = "DSN=" + Braced(dsn) + ";SERVER=" + Braced(servers);
    if (!user.empty()) text += ";UID=" + Braced(user);
    if (!password.empty()) text += ";PWD=" + Braced(password);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                          static_cast<SQLSMALLINT>(text.size()), out, sizeof out, &outLength,
                          SQL_DRIVER_NOPROMPT);
  }
  if (!SQL_SUCCEEDED(rc)) {
    SQLCHAR sqlState[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR text[512] = {0};
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, sqlState, &native, text, sizeof text, &length))) {
      *state = reinterpret_cast<const char*>(sqlState);
      *message = reinterpret_cast<const char*>(text);
    } else {
      *message = "unknown database error";
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
  }
  *environment = env;
  *connection = dbc;
  return 1;
}

// The account refused, or the data source missing or unusable: no other server or second try helps.
bool RefusedForGood(const std::string& state) { return state == "28000" || state.rfind("IM", 0) == 0; }

// The data source's SERVER setting as the driver manager reads it (user, then system data sources).
std::string ServerSetting(const std::string& dsn) {
  char value[1024] = {};
  SQLGetPrivateProfileString(dsn.c_str(), "SERVER", "", value, sizeof value, "odbc.ini");
  return value;
}

}  // namespace

std::vector<std::string> ServerList(const std::string& serverSetting) {
  std::vector<std::string> servers;
  size_t from = 0;
  for (;;) {
    const size_t comma = serverSetting.find(',', from);
    std::string server =
        serverSetting.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    const size_t first = server.find_first_not_of(" \t");
    const size_t last = server.find_last_not_of(" \t");
    if (first != std::string::npos) servers.push_back(server.substr(first, last - first + 1));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (servers.size() < 2) servers.clear();
  return servers;
}

std::string ServerListFrom(const std::vector<std::string>& servers, size_t first) {
  std::string list;
  for (size_t k = 0; k < servers.size(); ++k) {
    if (!list.empty()) list += ',';
    list += servers[(first + k) % servers.size()];
  }
  return list;
}

int DbConnector::connect(const std::string& dsn, const std::string& user, const std::string& password,
                         void** environment, void** connection, std::string* error) {
  *environment = nullptr;
  *connection = nullptr;
  std::string ignored;
  std::string* message = error != nullptr ? error : &ignored;
  const std::vector<std::string> servers = ServerList(ServerSetting(dsn));
  size_t first = 0;
  if (!servers.empty()) {
    std::lock_guard<std::mutex> lock(mutex_);
    first = firstServer_[dsn] % servers.size();
  }
  auto from = [&](size_t k) { return k == 0 ? std::string() : ServerListFrom(servers, k); };
  std::string state;
  if (ConnectOnce(dsn, user, password, from(first), environment, connection, &state, message)) return 1;
  if (RefusedForGood(state)) return 0;
  // A server of the list that took the connection and never answered: the list from each next one.
  for (size_t k = 1; k < servers.size(); ++k) {
    const size_t next = (first + k) % servers.size();
    state.clear();
    if (ConnectOnce(dsn, user, password, from(next), environment, connection, &state, message)) {
      std::lock_guard<std::mutex> lock(mutex_);
      firstServer_[dsn] = next;
      return 1;
    }
    if (RefusedForGood(state)) return 0;
  }
  // Right after a cluster node dies, the next node may not take the connection for a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  state.clear();
  return ConnectOnce(dsn, user, password, from(first), environment, connection, &state, message);
}

}  // namespace folio::newsroom
