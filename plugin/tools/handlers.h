// The layout tools' event handlers: the box news dialog.
#ifndef FOLIOSET_PLUGIN_TOOLS_HANDLERS_H_
#define FOLIOSET_PLUGIN_TOOLS_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnBoxNewsDialogEvent(FolioEventRecord* record);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_TOOLS_HANDLERS_H_
