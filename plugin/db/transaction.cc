#include "plugin/db/transaction.h"

#include "plugin/db/odbc.h"

namespace folio::db {

namespace {

bool SetAutoCommit(void* connection, bool on) {
  SQLRETURN rc =
      FOLIO_ODBC(SQLSetConnectAttr, SQL_HANDLE_DBC, connection, connection, SQL_ATTR_AUTOCOMMIT,
                 reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
  return SQL_SUCCEEDED(rc);
}

}  // namespace

Transaction::Transaction(void* connection) : connection_(connection) {
  begun_ = connection_ != nullptr && SetAutoCommit(connection_, false);
}

Transaction::~Transaction() {
  if (begun_ && !done_) End(false);
}

bool Transaction::Commit() {
  if (!begun_ || done_) return false;
  SQLRETURN rc = FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_, SQL_COMMIT);
  done_ = true;
  if (!SQL_SUCCEEDED(rc)) {
    FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
  }
  SetAutoCommit(connection_, true);
  return SQL_SUCCEEDED(rc);
}

void Transaction::End(bool commit) {
  FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_,
             static_cast<SQLSMALLINT>(commit ? SQL_COMMIT : SQL_ROLLBACK));
  done_ = true;
  SetAutoCommit(connection_, true);
}

}  // namespace folio::db
