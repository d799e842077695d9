#include "plugin/db/transaction.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <tuple>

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
  if (begun_) {
    State().db.inTransaction.push_back(connection_);
  } else if (connection_ != nullptr && ConnectionLost(ConnectionDiagnostic(connection_))) {
    NoteConnectionLost(false);  // a connection that died while it waited idle
  }
}

Transaction::~Transaction() {
  if (begun_ && !done_) End(false);
}

bool Transaction::Commit() {
  if (!begun_ || done_) return false;
  SQLRETURN rc = FOLIO_ODBC(SQLEndTran, SQL_HANDLE_DBC, connection_, SQL_HANDLE_DBC, connection_, SQL_COMMIT);
  done_ = true;
  if (!SQL_SUCCEEDED(rc)) {
    // A cluster refuses a conflicting unit at its commit. A commit the connection was lost under may
    // have been made: it is never sent again.
    const Diagnostic d = ReadDiagnostic(SQL_HANDLE_DBC, connection_, 500);
    if (GaveWay(d))
      State().db.gaveWay = true;
    else if (ConnectionLost(d))
      NoteConnectionLost(true);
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

namespace {

// Counts the statements one attempt sends and keeps a lost connection from being told by the
// statement that found it: the runner tells it, or runs the attempt again.
class AttemptWatch {
 public:
  explicit AttemptWatch(void* connection) {
    DbState& db = State().db;
    outer_ = {db.lostInUnit, db.unitStatementsSent, db.lostAtStatement};
    outerConnection_ = db.unitConnection;
    db.unitConnection = connection;
    ++db.unitDepth;
    db.lostInUnit = false;
    db.unitStatementsSent = 0;
    db.lostAtStatement = 0;
  }
  ~AttemptWatch() {
    DbState& db = State().db;
    --db.unitDepth;
    db.unitConnection = outerConnection_;
    std::tie(db.lostInUnit, db.unitStatementsSent, db.lostAtStatement) = outer_;
  }
  AttemptWatch(const AttemptWatch&) = delete;
  AttemptWatch& operator=(const AttemptWatch&) = delete;
  bool lost() const { return State().db.lostInUnit; }
  // Nothing of the attempt reached the database: lost at its start or at its first statement.
  bool lostBeforeAnythingWasSent() const { return lost() && State().db.lostAtStatement <= 1; }

 private:
  std::tuple<bool, int32_t, int32_t> outer_;
  void* outerConnection_ = nullptr;
};

enum class Attempt { kDone, kFailed, kLost, kLostUnsent };

Attempt Try(void* connection, const std::function<bool()>& attempt, bool unit, bool* committed) {
  AttemptWatch watch(connection);
  bool done = false;
  if (unit) {
    Transaction transaction(connection);
    done = transaction.ok() && attempt() && transaction.Commit();
  } else {
    done = attempt();
  }
  *committed = done;
  if (done) return Attempt::kDone;
  if (watch.lostBeforeAnythingWasSent()) return Attempt::kLostUnsent;
  return watch.lost() ? Attempt::kLost : Attempt::kFailed;
}

// One attempt under the rule of a lost connection; the busy retries are the caller's.
Attempt RunAttempt(OwnConnection& connection, const std::function<bool()>& attempt, bool unit) {
  bool done = false;
  const size_t audited = State().db.heldAudit.size();
  Attempt result = Try(connection.handle(), attempt, unit, &done);
  if (result == Attempt::kLostUnsent) {
    // The connection died while it waited idle: a new one, and the attempt once more, without a
    // word. The audit copies held for the lost attempt go: the new one makes its own.
    if (State().db.auditHeld && State().db.heldAudit.size() > audited) State().db.heldAudit.resize(audited);
    result = connection.reopen() ? Try(connection.handle(), attempt, unit, &done) : Attempt::kLost;
    if (result == Attempt::kLostUnsent) result = Attempt::kLost;
  }
  if (result == Attempt::kLost) ReportUnreachableOnce();
  return result;
}

}  // namespace

bool RunOnLiveConnection(OwnConnection& connection, const std::function<bool()>& attempt) {
  return RunAttempt(connection, attempt, false) == Attempt::kDone;
}

UnitEnd TryTransaction(OwnConnection& connection, const std::function<bool()>& work) {
  for (int attempt = 1;; ++attempt) {
    State().db.gaveWay = false;
    HeldAudit audit;
    const Attempt result = RunAttempt(connection, work, true);
    const bool committed = result == Attempt::kDone;
    const bool again =
        !committed && result == Attempt::kFailed && State().db.gaveWay && attempt < kTransactionTries;
    if (!again) audit.Write();
    if (committed) return UnitEnd::kCommitted;
    if (result != Attempt::kFailed || !State().db.gaveWay) return UnitEnd::kFailed;
    if (attempt == kTransactionTries) return UnitEnd::kGaveWay;
    PauseBeforeTry(attempt);
  }
}

bool RunTransaction(OwnConnection& connection, const std::function<bool()>& work) {
  const UnitEnd end = TryTransaction(connection, work);
  if (end == UnitEnd::kGaveWay) ReportBusy();
  return end == UnitEnd::kCommitted;
}

}  // namespace folio::db
