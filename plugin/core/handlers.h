// Every event handler the plug-in registers with the host, by area.
#ifndef FOLIOSET_PLUGIN_CORE_HANDLERS_H_
#define FOLIOSET_PLUGIN_CORE_HANDLERS_H_

#include <cstdint>

#include "plugin/sdk/host_abi.h"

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

// Dialogs and palettes.
int32_t OnLoginDialogEvent(FolioEventRecord* record);
int32_t OnStoryPaletteListEvent(FolioEventRecord* record);
int32_t OnStoryPaletteListItems(FolioEventRecord* record);
int32_t OnStoryPaletteEvent(FolioEventRecord* record);
int32_t OnOpenPageDialogEvent(FolioEventRecord* record);
int32_t OnFlowDummyDialogEvent(FolioEventRecord* record);
int32_t OnContinueStoryDialogEvent(FolioEventRecord* record);
int32_t OnCreateAdDummyDialogEvent(FolioEventRecord* record);
int32_t OnSaveAdDummyDialogEvent(FolioEventRecord* record);
int32_t OnPageTransferDialogEvent(FolioEventRecord* record);
int32_t OnCopyCenterPageDialogEvent(FolioEventRecord* record);
int32_t OnSaveTemplateDialogEvent(FolioEventRecord* record);
int32_t OnModifyTemplateDialogEvent(FolioEventRecord* record);
int32_t OnCopyPageDialogEvent(FolioEventRecord* record);
int32_t OnBoxNewsDialogEvent(FolioEventRecord* record);
int32_t OnPagePassDialogEvent(FolioEventRecord* record);
int32_t OnDuplicateCheckDialogEvent(FolioEventRecord* record);
int32_t OnDuplicateCancelDialogEvent(FolioEventRecord* record);
int32_t OnImportPageDialogEvent(FolioEventRecord* record);

// Document events around saving.
int32_t OnSaveOnServerNotice(FolioEventRecord* record);
int32_t OnPreviewAfterSave(FolioEventRecord* record);
int32_t OnSaveAsCopy(FolioEventRecord* record);

// The page backup timer (every 150 s).
void PageBackupTimer();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_HANDLERS_H_
