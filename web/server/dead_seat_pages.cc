/*
 * Clears the newsroom's page locks held by one machine with a single ODBC update, opening and
 * closing its own connection on each call and returning the number of rows changed.
 */
#include "web/server/dead_seat_pages.h"

#include <sql.h>
#include <sqlext.h>

#include "newsroom/lib/db_connect.h"

namespace folio::web {

namespace {

std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  // Five SQLSTATE characters and a terminating zero; only the first diagnostic record is read.
  SQLCHAR state[6] = {}, text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length)))
    return reinterpret_cast<char*>(text);
  return "unknown database error";
}

// The holder is cleared as a workstation gives a page back; the lock's other columns (who opened
// it, when) stay for the overview's "given back".
constexpr const char* kGiveBack = "update pagerelease set userid='',status1='' where status1=? and userid<>''";

}  // namespace

int GiveBackPagesHeldFrom(const companion::DatabaseLogin& login, const std::string& machine, std::string* error) {
  // An empty name would match locks whose status1 is already empty, which is what the update
  // itself leaves behind.
  if (machine.empty()) return *error = "no machine name", -1;
  static newsroom::DbConnector connector;
  void* environment = nullptr;
  void* connection = nullptr;
  std::string why;
  if (!connector.connect(login.dsn, login.user, login.password, &environment, &connection, &why)) {
    *error = "cannot reach the newsroom database (" + login.dsn + "): " + why;
    return -1;
  }
  int pages = -1;
  SQLHSTMT statement = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement))) {
    *error = Diagnostics(SQL_HANDLE_DBC, connection);
  } else {
    // The indicator gives the byte length, so the name need not end in a zero byte.
    SQLLEN length = static_cast<SQLLEN>(machine.size());
    if (SQL_SUCCEEDED(SQLBindParameter(statement, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, machine.size(), 0,
                                       const_cast<char*>(machine.data()), length, &length)) &&
        SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(kGiveBack)), SQL_NTS))) {
      SQLLEN rows = 0;
      // If the count cannot be had, rows stays 0 and 0 pages are reported.
      SQLRowCount(statement, &rows);
      pages = static_cast<int>(rows);
    } else {
      *error = Diagnostics(SQL_HANDLE_STMT, statement);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
  }
  // Handles are freed in reverse of their making: statement, connection, environment.
  SQLDisconnect(connection);
  SQLFreeHandle(SQL_HANDLE_DBC, connection);
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  return pages;
}

}  // namespace folio::web
