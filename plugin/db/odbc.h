// Included by the database sources only: the ODBC headers do not mix with win32/windows.h.
// The one way the plug-in calls ODBC: every SQL* call goes through FOLIO_ODBC, which traces the
// call and its result (with the first diagnostic record when the call did not simply succeed).
// The C++ types the plug-in binds map to ODBC C types through SqlCType.
#ifndef FOLIOSET_PLUGIN_DB_ODBC_H_
#define FOLIOSET_PLUGIN_DB_ODBC_H_

#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>

#include "plugin/db/statement.h"

namespace folio::db {

// The first diagnostic record of a handle (empty when there is none). The message is asked for its
// length first and then read whole, then cut at maxMessage characters.
Diagnostic ReadDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, size_t maxMessage);

// Traces one finished call ("SQLExecDirect C1 -> -1 42000 ...") when tracing is on, and returns rc
// unchanged. Tracing is on when State().db.trace is set, or when the environment variable
// FOLIO_ODBC_TRACE names a file (lines are appended to it).
SQLRETURN Checked(const char* call, SQLSMALLINT handleType, SQLHANDLE handle, SQLRETURN rc,
                  const std::string& detail = std::string());

#define FOLIO_ODBC(fn, handleType, handle, ...) \
  ::folio::db::Checked(#fn, (handleType), (handle), fn(__VA_ARGS__))
#define FOLIO_ODBC_DETAIL(detail, fn, handleType, handle, ...) \
  ::folio::db::Checked(#fn, (handleType), (handle), fn(__VA_ARGS__), (detail))

// C++ type -> ODBC C type for SQLBindCol and SQLGetData.
template <class T>
struct SqlCType;
template <>
struct SqlCType<uint32_t> {
  static constexpr SQLSMALLINT value = SQL_C_ULONG;
};
template <>
struct SqlCType<int32_t> {
  static constexpr SQLSMALLINT value = SQL_C_SLONG;
};
template <>
struct SqlCType<double> {
  static constexpr SQLSMALLINT value = SQL_C_DOUBLE;
};
template <>
struct SqlCType<std::string> {
  static constexpr SQLSMALLINT value = SQL_C_CHAR;
};

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_ODBC_H_
