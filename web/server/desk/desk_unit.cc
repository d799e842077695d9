/*
 * Runs one unit of database work, running it again after a random pause whenever the database
 * makes it give way.
 */
#include "web/server/desk/desk_unit.h"

#include <chrono>
#include <random>
#include <thread>

#include "plugin/db/statement.h"
#include "plugin/db/transaction.h"

namespace folio::desk {

// Builds a diagnostic from the connection's last SQL state and native code and lets db::GaveWay
// decide.
bool GaveWay(const companions::NewsroomDb& db) {
  db::Diagnostic d;
  d.state = db.lastState();
  d.nativeCode = db.lastNativeCode();
  return db::GaveWay(d);
}

UnitEnd RunUnit(companions::NewsroomDb& db, const UnitWork& work, std::string* error, int* tries) {
  // One generator per thread, seeded once, so concurrent units draw their pauses independently.
  thread_local std::minstd_rand random{std::random_device{}()};
  for (int attempt = 1;; ++attempt) {
    if (tries != nullptr) *tries = attempt;
    std::string why;
    // A failed Begin is not tried again.
    if (!db.Begin(&why)) return *error = why, UnitEnd::kFailed;
    std::string refusal;
    const bool worked = work(db, &refusal);
    // Commit is tried only when the work succeeded.
    if (worked && db.Commit(&why)) return UnitEnd::kCommitted;
    const bool gaveWay = GaveWay(db);
    if (!worked) db.Rollback();
    if (!gaveWay) {
      // When the unit did not give way, the work's refusal wins over a database failure.
      if (!refusal.empty()) return *error = refusal, UnitEnd::kRefused;
      return *error = worked ? why : "the newsroom database refused the change", UnitEnd::kFailed;
    }
    if (attempt >= db::kTransactionTries) return *error = kBusy, UnitEnd::kBusy;
    // The same pause as the plug-in's: longer at each try, so that the two do not collide again.
    std::uniform_int_distribution<int> millis(2, 10 * attempt);
    // Example: the third try waits 2 to 30 milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(millis(random)));
  }
}

}  // namespace folio::desk
