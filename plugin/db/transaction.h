// A unit of work on one connection: every statement run between Begin and Commit takes effect
// together or not at all. Leaving the scope without Commit rolls back. The connection is back in
// auto-commit afterwards either way.
//
// Two workstations that change the same rows at once can deadlock in the database, which then
// rolls one unit back (and a cluster refuses one at commit). That is an answer, not a fault:
// RunTransaction runs the unit again, a few times, and the user only hears of it when every try
// gave way; a driver's words are never shown for it.
//
// A connection lost under a unit (its server restarted, its cluster node died or froze) is the
// runner's to tell, once for the command and in the system's words. A connection that fails at the
// unit's start or its first statement (the usual end of one kept idle while its server went away)
// has carried nothing of the unit to the database: the runner opens it again and runs the unit once
// more, without a word. A connection lost later in the unit, or at its commit, is not run again.
#ifndef FOLIOSET_PLUGIN_DB_TRANSACTION_H_
#define FOLIOSET_PLUGIN_DB_TRANSACTION_H_

#include <functional>

#include "plugin/db/statement.h"

namespace folio::db {

class Transaction {
 public:
  // Turns auto-commit off on the connection. ok() is false when the connection refused.
  explicit Transaction(void* connection);
  ~Transaction();  // rolls back unless committed
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool ok() const { return begun_; }
  // True when the work was committed.
  bool Commit();

 private:
  void End(bool commit);
  void* connection_ = nullptr;
  bool begun_ = false;
  bool done_ = false;
};

// How often a unit of work that gave way to another workstation's is run.
inline constexpr int kTransactionTries = 4;

// Runs work in a transaction on the connection and commits when it answers true. When work or the
// commit failed because the database chose this unit to give way (a deadlock, a lock wait that
// timed out, a cluster's conflict), the unit is rolled back and run again, up to kTransactionTries
// times in all; after the last the user is told the database was busy. work must start from
// nothing each time (it reads what it needs inside). The audit copies of its changes are written
// once, after the unit: those of the try that committed, else of the last try. True when committed.
// work reaches the connection through `connection.handle()` at each use: the runner may replace it.
bool RunTransaction(OwnConnection& connection, const std::function<bool()>& work);

// How a unit of work run by TryTransaction ended: committed, failed for a reason of its own (told
// or the caller's to tell), or given way to another workstation's on every try.
enum class UnitEnd { kCommitted, kFailed, kGaveWay };
// RunTransaction without the busy message: for a caller that can say better what the other
// workstation did (a take that lost to another's take of the same row).
UnitEnd TryTransaction(OwnConnection& connection, const std::function<bool()>& work);

// Runs `attempt` (one unit of work or one read on `connection`, answering whether it succeeded) under
// the rule above: opened again and run once more when the connection was found lost before anything
// of it was sent, told once otherwise. An attempt that failed must leave nothing tied to the
// connection behind (an open Transaction), as the connection may be replaced before the next.
// True when the attempt succeeded.
bool RunOnLiveConnection(OwnConnection& connection, const std::function<bool()>& attempt);

// True when the connection has a unit of work open.
bool InTransaction(void* connection);

// Tells the user that a change gave way to another workstation's every time it was tried.
void ReportBusy();

}  // namespace folio::db

#endif  // FOLIOSET_PLUGIN_DB_TRANSACTION_H_
