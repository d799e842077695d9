// The top layer's own event handlers: activation, start-up, the small flag handlers, menus and raw
// window messages.
#ifndef FOLIOSET_PLUGIN_CORE_HANDLERS_H_
#define FOLIOSET_PLUGIN_CORE_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

// Activation and start-up.
int32_t OnReserveIds(FolioReserveBlock* block);
int32_t OnStartup(FolioStartupBlock* block);

// Small handlers that only set or clear flags.
int32_t OnPaletteCounterReset(FolioEventRecord* record);
int32_t OnPaletteRefresh(FolioEventRecord* record);
int32_t OnDeleteVeto(FolioEventRecord* record);
int32_t OnSaveAfterDelete(FolioEventRecord* record);
int32_t OnAdBoxesCheck(FolioEventRecord* record);
int32_t OnFlowFlagsReset(FolioEventRecord* record);
int32_t OnNoAction(FolioEventRecord* record);

// Menus, commands and raw window messages.
int32_t OnMenuSetup(FolioEventRecord* record);
int32_t OnMenuCommand(FolioEventRecord* record);
int32_t OnRawMessage(FolioEventRecord* record);

// The login dialog, palettes and every area's dialogs and document events are declared by their
// areas (db/, stories/, ads/, pages/, tools/, dupcheck/ handlers.h); core's event table knows them all.

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_HANDLERS_H_
