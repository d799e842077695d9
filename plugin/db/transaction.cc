#include "plugin/db/transaction.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/odbc.h"
#include "plugin/db/statement.h"

namespace folio::db {

namespace {

bool SetAutoCommit(void* connection, bool on) {
  SQLRETURN rc =
      FOLIO_ODBC(SQLSetConnectAttr, SQL_HANDLE_DBC, connection, connection, SQL_ATTR_AUTOCOMMIT,
                 reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER);
  return SQL_SUCCEEDED(rc);
}

void Forget(void* connection) {
  std::vector<void*>& open = State().db.inTransaction;
  auto at = std::find(open.begin(), open.end(), connection);
  if (at != open.end()) open.erase(at);
}

}  // namespace

Transaction::Transaction(void* connection) : connection_(connection) {
  begun_ = connection_ != nullptr && SetAutoCommit(connection_, false);
  if (begun_) State().db.inTransaction.push_back(connection_);
}

Transaction::~Transaction() {
  if (begun_ && !done_) End(false);
}

bool Transaction::Commit() {
  if (!begun_ || done_) return false;
  SQLRETURN rc = FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_, SQL_COMMIT);
  done_ = true;
  if (!SQL_SUCCEEDED(rc)) {
    // A cluster refuses a conflicting unit at its commit.
    if (GaveWay(ReadDiagnostic(SQL_HANDLE_DBC, connection_, 500))) State().db.gaveWay = true;
    FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_, SQL_ROLLBACK);
  }
  SetAutoCommit(connection_, true);
  Forget(connection_);
  return SQL_SUCCEEDED(rc);
}

void Transaction::End(bool commit) {
  FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_,
             static_cast<SQLSMALLINT>(commit ? SQL_COMMIT : SQL_ROLLBACK));
  done_ = true;
  SetAutoCommit(connection_, true);
  Forget(connection_);
}

bool InTransaction(void* connection) {
  const std::vector<void*>& open = State().db.inTransaction;
  return connection != nullptr && std::find(open.begin(), open.end(), connection) != open.end();
}

void ReportBusy() {
  ShowMessage(
      "The database was busy with another workstation's change and could not finish this one. Please try "
      "again.",
      "Database Busy");
}

namespace {

// Holds the audit copies of one try's changes; Write puts them in the audit table (once).
class HeldAudit {
 public:
  HeldAudit() : outer_(State().db.auditHeld), mark_(State().db.heldAudit.size()) {
    State().db.auditHeld = true;
  }
  ~HeldAudit() { Drop(); }
  HeldAudit(const HeldAudit&) = delete;
  HeldAudit& operator=(const HeldAudit&) = delete;
  void Write() {
    DbState& db = State().db;
    std::vector<std::string> held(db.heldAudit.begin() + static_cast<std::ptrdiff_t>(mark_),
                                  db.heldAudit.end());
    Drop();
    for (const std::string& text : held) BackupStatement(text);
  }
  void Drop() {
    DbState& db = State().db;
    if (db.heldAudit.size() > mark_) db.heldAudit.resize(mark_);
    db.auditHeld = outer_;
  }

 private:
  bool outer_;
  size_t mark_;
};

// Before a unit runs again: a short pause of random length, longer at each try, so that two
// workstations that collided do not run again at the same moment and collide once more.
void PauseBeforeTry(int attempt) {
  thread_local std::minstd_rand random{std::random_device{}()};
  std::uniform_int_distribution<int> millis(2, 10 * attempt);
  std::this_thread::sleep_for(std::chrono::milliseconds(millis(random)));
}

}  // namespace

UnitEnd TryTransaction(void* connection, const std::function<bool()>& work) {
  for (int attempt = 1;; ++attempt) {
    State().db.gaveWay = false;
    HeldAudit audit;
    bool committed = false;
    {
      Transaction unit(connection);
      if (!unit.ok()) return UnitEnd::kFailed;
      committed = work() && unit.Commit();
    }
    const bool again = !committed && State().db.gaveWay && attempt < kTransactionTries;
    if (!again) audit.Write();
    if (committed) return UnitEnd::kCommitted;
    if (!State().db.gaveWay) return UnitEnd::kFailed;
    if (attempt == kTransactionTries) return UnitEnd::kGaveWay;
    PauseBeforeTry(attempt);
  }
}

bool RunTransaction(void* connection, const std::function<bool()>& work) {
  const UnitEnd end = TryTransaction(connection, work);
  if (end == UnitEnd::kGaveWay) ReportBusy();
  return end == UnitEnd::kCommitted;
}

}  // namespace folio::db
