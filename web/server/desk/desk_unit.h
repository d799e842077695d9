// One change of the desk is one unit of work on the newsroom database, run as the plug-in runs its
// own: when the database makes the unit give way to another connection's (a deadlock, a lock wait
// that timed out, a cluster's conflict at commit) it is rolled back and, after a short pause of
// random length, run again whole, up to the plug-in's number of tries. The driver's words of such a
// failure are never shown; when every try gave way the user reads that the database was busy.
#ifndef FOLIOSET_WEB_SERVER_DESK_DESK_UNIT_H_
#define FOLIOSET_WEB_SERVER_DESK_DESK_UNIT_H_

#include <functional>
#include <string>

#include "companions/overview/read_only_db.h"

namespace folio::desk {

// What the user reads when every try gave way.
inline constexpr const char* kBusy =
    "The database was busy with another workstation's change and could not finish this one. Please try again.";

// How a unit ended: committed; refused by the work itself (its reason in *error, for the user);
// failed in the database (the driver's words in *error); given way every time (kBusy in *error).
enum class UnitEnd { kCommitted, kRefused, kFailed, kBusy };

// A unit's work: reads what it needs and changes rows through the connection; false with a reason
// to refuse (the unit is rolled back). A failed statement sets *failed (the connection names it).
using UnitWork = std::function<bool(companions::NewsroomDb& db, std::string* refusal)>;

// Runs work as one unit on db. `tries` counts the tries made (for tests and the log).
UnitEnd RunUnit(companions::NewsroomDb& db, const UnitWork& work, std::string* error, int* tries = nullptr);

// Whether the connection's last failure was the database choosing this unit to give way.
bool GaveWay(const companions::NewsroomDb& db);

}  // namespace folio::desk

#endif  // FOLIOSET_WEB_SERVER_DESK_DESK_UNIT_H_
