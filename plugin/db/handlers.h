// The database area's event handlers: the login dialog.
#ifndef FOLIOSET_PLUGIN_DB_HANDLERS_H_
#define FOLIOSET_PLUGIN_DB_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnLoginDialogEvent(FolioEventRecord* record);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_HANDLERS_H_
