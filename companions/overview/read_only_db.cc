/*
 * Wraps one ODBC environment and connection handle pair, opened through a connector shared by the
 * whole program. Open fills both handles, and for read-only sessions it also runs a statement
 * through Query. Query is the only path that runs statements, and it records the SQL state and
 * native code of its failures. Begin turns auto-commit off, and Commit or Rollback turn it back
 * on, so statements in between form one unit.
 */
#include "companions/overview/read_only_db.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

#include "newsroom/lib/db_connect.h"

namespace folio::companions {

namespace {

// Only the first diagnostic record is read. When even that fails, a fixed text is returned and the
// out-parameters are left as they were.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle, std::string* stateOut = nullptr,
                        int* nativeOut = nullptr) {
  SQLCHAR state[6] = {}, text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length))) {
    if (stateOut != nullptr) *stateOut = reinterpret_cast<char*>(state);
    if (nativeOut != nullptr) *nativeOut = static_cast<int>(native);
    return reinterpret_cast<char*>(text);
  }
  return "unknown database error";
}

}  // namespace

// The connection is disconnected before its handle is freed, and the environment it was allocated
// from is freed last.
NewsroomDb::~NewsroomDb() {
  if (connection_ != nullptr) {
    SQLDisconnect(connection_);
    SQLFreeHandle(SQL_HANDLE_DBC, connection_);
  }
  if (environment_ != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, environment_);
}

bool NewsroomDb::Open(const companion::DatabaseLogin& login, bool readOnly, std::string* error) {
  // One connector for the whole program: a cluster node that froze is passed over once, and the
  // node that answered is where the next connection (the next web request's) starts.
  static newsroom::DbConnector connector;
  std::string why;
  if (!connector.connect(login.dsn, login.user, login.password, &environment_, &connection_, &why)) {
    *error = "cannot reach the newsroom database (" + login.dsn + "): " + why;
    return false;
  }
  // When readOnly is false, the connection is used as the connector left it.
  if (!readOnly) return true;
  SQLSetConnectAttr(connection_, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  // The driver may take the access mode as a hint only: the server is told as well.
  std::vector<Row> none;
  return Query("SET SESSION TRANSACTION READ ONLY", {}, &none, error);
}

bool NewsroomDb::Query(const char* statement, const std::vector<std::string>& parameters,
                       std::vector<Row>* rows, std::string* error) {
  // Results and the last state are reset first, so a failure never reports a previous statement's
  // rows or code.
  rows->clear();
  lastState_.clear();
  lastNative_ = 0;
  if (connection_ == nullptr) return *error = "not connected", false;
  SQLHSTMT handle = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection_, &handle))) {
    *error = Diagnostics(SQL_HANDLE_DBC, connection_);
    return false;
  }
  // Parameters are bound by position, starting at 1. Each length is kept in a vector that lives
  // until the statement runs, because the driver reads it through the bound pointer. Empty text is
  // bound with a column size of 1.
  std::vector<SQLLEN> lengths(parameters.size());
  bool ok = true;
  for (size_t i = 0; ok && i < parameters.size(); ++i) {
    lengths[i] = static_cast<SQLLEN>(parameters[i].size());
    ok = SQL_SUCCEEDED(SQLBindParameter(handle, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                        SQL_VARCHAR, std::max<SQLULEN>(1, parameters[i].size()), 0,
                                        const_cast<char*>(parameters[i].data()), lengths[i], &lengths[i]));
  }
  ok = ok && SQL_SUCCEEDED(
                 SQLExecDirect(handle, reinterpret_cast<SQLCHAR*>(const_cast<char*>(statement)), SQL_NTS));
  SQLSMALLINT columns = 0;
  // Statements without a result set report no columns, so nothing is fetched.
  if (ok) SQLNumResultCols(handle, &columns);
  SQLRETURN rc;
  while (ok && columns > 0 && SQL_SUCCEEDED(rc = SQLFetch(handle))) {
    Row row;
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      std::string value;
      char chunk[1024];
      SQLLEN got = 0;
      // Long values arrive in pieces. The buffer holds 1023 characters plus the terminator. For
      // 2500 characters: got=2500 appends 1023, got=1477 appends 1023, then got=454 appends 454
      // and ends with plain success.
      for (;;) {
        SQLRETURN part =
            SQLGetData(handle, static_cast<SQLUSMALLINT>(c), SQL_C_CHAR, chunk, sizeof chunk, &got);
        // A NULL column stays an empty string.
        if (!SQL_SUCCEEDED(part) || got == SQL_NULL_DATA) break;
        size_t n = got == SQL_NO_TOTAL || got >= static_cast<SQLLEN>(sizeof chunk) ? sizeof chunk - 1
                                                                                   : static_cast<size_t>(got);
        value.append(chunk, n);
        if (part != SQL_SUCCESS_WITH_INFO) break;
      }
      row.push_back(std::move(value));
    }
    rows->push_back(std::move(row));
  }
  if (!ok) *error = Diagnostics(SQL_HANDLE_STMT, handle, &lastState_, &lastNative_);
  SQLFreeHandle(SQL_HANDLE_STMT, handle);
  return ok;
}

bool NewsroomDb::Begin(std::string* error) {
  if (connection_ == nullptr) return *error = "not connected", false;
  if (SQL_SUCCEEDED(SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT,
                                      reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER)))
    return true;
  *error = Diagnostics(SQL_HANDLE_DBC, connection_, &lastState_, &lastNative_);
  return false;
}

bool NewsroomDb::Commit(std::string* error) {
  lastState_.clear();
  lastNative_ = 0;
  // Auto-commit is restored whether the commit succeeds or not, so later statements run on their
  // own.
  const bool ok = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_COMMIT));
  // A cluster refuses a conflicting unit at its commit: the state says so, and the unit is rolled back.
  if (!ok) {
    *error = Diagnostics(SQL_HANDLE_DBC, connection_, &lastState_, &lastNative_);
    SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
  }
  SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                    SQL_IS_UINTEGER);
  return ok;
}

void NewsroomDb::Rollback() {
  // Without a connection there is nothing to undo.
  if (connection_ == nullptr) return;
  SQLEndTran(SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
  SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                    SQL_IS_UINTEGER);
}

}  // namespace folio::companions
