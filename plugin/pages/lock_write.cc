/*
 * Runs one lock statement and sorts its outcome into done, held elsewhere or error, reading the
 * statement's diagnostic only when execution did not succeed.
 */
#include "plugin/pages/lock_write.h"

#include "plugin/db/odbc.h"
#include "plugin/db/statement.h"

namespace folio {

LockWriteResult RunLockWrite(void* connection, const std::string& text) {
  db::Statement statement(connection, "TC1");
  if (!statement.ok()) return LockWriteResult::kError;
  SQLRETURN rc = FOLIO_ODBC(SQLExecDirect, SQL_HANDLE_STMT, statement.handle(), statement.handle(),
                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())), SQL_NTS);
  // The copy is made whatever the outcome, so refused and failed statements reach the audit table
  // too.
  db::BackupStatement(text);
  // SQL_NO_DATA, a change that matched no row, counts as done.
  if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) return LockWriteResult::kDone;
  db::Diagnostic diagnostic = db::ReadDiagnostic(SQL_HANDLE_STMT, statement.handle(), 500);
  if (diagnostic.state == "23000" || diagnostic.state == "45000") return LockWriteResult::kHeldElsewhere;
  db::ReportStatementError(static_cast<int16_t>(rc), statement.handle());
  return LockWriteResult::kError;
}

}  // namespace folio
