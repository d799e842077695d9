// The utility service: database connections, multi-column text boxes, number formatting, refresh.
#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <string>

#include "host/services/layout_host.h"
#include "host/services/text_util.h"

namespace folio::host {

int32_t LayoutHost::OpenDbConnection(const char* dsn, const char* user, const char* password, void** environment,
                                     void** connection) {
  if (environment) *environment = nullptr;
  if (connection) *connection = nullptr;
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
  std::string d = dsn ? dsn : "", u = user ? user : "", p = password ? password : "";
  SQLRETURN rc = SQLConnect(dbc, reinterpret_cast<SQLCHAR*>(d.data()), SQL_NTS, reinterpret_cast<SQLCHAR*>(u.data()),
                            SQL_NTS, reinterpret_cast<SQLCHAR*>(p.data()), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
  }
  if (environment) *environment = env;
  if (connection) *connection = dbc;
  return 1;
}

void LayoutHost::CloseDbConnection(void* environment, void* connection) {
  if (connection != nullptr) {
    SQLDisconnect(static_cast<SQLHDBC>(connection));
    SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(connection));
  }
  if (environment != nullptr) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(environment));
}

BoxHandle LayoutHost::CreateTextBox(int32_t columnWidth, int32_t gutter, int32_t columns, int32_t top, int32_t left,
                                   int32_t height) {
  Document* document = workspace_.front();
  if (document == nullptr || columns < 1 || columnWidth <= 0) return 0;
  FolioBoxRecord* record = NewBoxRecord(kShapeRectangle, kContentText, 0);
  record->top = top;
  record->left = left;
  record->bottom = top + (height > 0 ? height : 72 * 65536);
  record->right = left + columns * columnWidth + (columns - 1) * gutter;
  record->columns = columns;
  record->gutter = gutter;
  BoxHandle box = CreateBox(record, 0, 0, 1);
  ReleaseBoxRecord(record, 1);
  return box;
}

void LayoutHost::Refresh() { transcript_.line("refresh"); }

int32_t LayoutHost::FormatNumber(double value, char* out, int32_t outSize) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", value);
  std::string text = buf;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return CopyOut(text, out, outSize);
}

}  // namespace folio::host
