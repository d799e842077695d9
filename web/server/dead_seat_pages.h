// The pages of a seat whose layout host died: nobody is left to give them back, so the server does,
// straight in the newsroom's lock. Only a seat's own machine name is given: the server's seats are the
// only workstations under their names (see machine_name.h).
#ifndef FOLIOSET_WEB_SERVER_DEAD_SEAT_PAGES_H_
#define FOLIOSET_WEB_SERVER_DEAD_SEAT_PAGES_H_

#include <string>

#include "companions/common/workstation_settings.h"

namespace folio::web {

// Frees every page the lock shows held from `machine`. The number of pages, or -1 with the reason.
int GiveBackPagesHeldFrom(const companion::DatabaseLogin& login, const std::string& machine, std::string* error);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_DEAD_SEAT_PAGES_H_
