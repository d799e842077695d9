// The pages area's event handlers: the page dialogs, the document events around saving, the
// backup timer.
#ifndef FOLIOSET_PLUGIN_PAGES_HANDLERS_H_
#define FOLIOSET_PLUGIN_PAGES_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnOpenPageDialogEvent(FolioEventRecord* record);
int32_t OnPageTransferDialogEvent(FolioEventRecord* record);
int32_t OnCopyCenterPageDialogEvent(FolioEventRecord* record);
int32_t OnSaveTemplateDialogEvent(FolioEventRecord* record);
int32_t OnModifyTemplateDialogEvent(FolioEventRecord* record);
int32_t OnCopyPageDialogEvent(FolioEventRecord* record);
int32_t OnPagePassDialogEvent(FolioEventRecord* record);
int32_t OnImportPageDialogEvent(FolioEventRecord* record);

// Document events around saving.
int32_t OnSaveOnServerNotice(FolioEventRecord* record);
int32_t OnPreviewAfterSave(FolioEventRecord* record);
int32_t OnSaveAsCopy(FolioEventRecord* record);
int32_t OnDocumentClosing(FolioEventRecord* record);

// The page backup timer (every 150 s): copies the open page to the server location.
void PageBackupTimer();
// The lock watch (lock_watch.cc), every kLockWatchPeriodMs: the sign of life of the pages this
// workstation holds, and the loss of the page in front told at once.
inline constexpr uint32_t kLockWatchPeriodMs = 30000;
void LockWatchTick();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_HANDLERS_H_
