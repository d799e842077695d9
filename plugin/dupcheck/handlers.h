// The duplicate check's event handlers: its two dialogs.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_HANDLERS_H_
#define FOLIOSET_PLUGIN_DUPCHECK_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnDuplicateCheckDialogEvent(FolioEventRecord* record);
int32_t OnDuplicateCancelDialogEvent(FolioEventRecord* record);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DUPCHECK_HANDLERS_H_
