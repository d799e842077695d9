// Handlers of work that is not built yet. Each answers 0 and does nothing, so that the host's
// events reach a registered handler; the areas named beside them replace these as they land.
#include "plugin/core/handlers.h"

namespace folio {

// Stories.
int32_t OnStoryPaletteListEvent(FolioEventRecord*) { return 0; }
int32_t OnStoryPaletteListItems(FolioEventRecord*) { return 0; }
int32_t OnStoryPaletteEvent(FolioEventRecord*) { return 0; }
int32_t OnFlowDummyDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnContinueStoryDialogEvent(FolioEventRecord*) { return 0; }
// Ads.
int32_t OnCreateAdDummyDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnSaveAdDummyDialogEvent(FolioEventRecord*) { return 0; }
void RunAdDummyCheck() {}
// Pages.
int32_t OnPageTransferDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnCopyCenterPageDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnSaveTemplateDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnModifyTemplateDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnCopyPageDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnPagePassDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnImportPageDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnSaveOnServerNotice(FolioEventRecord*) { return 0; }
int32_t OnPreviewAfterSave(FolioEventRecord*) { return 0; }
int32_t OnSaveAsCopy(FolioEventRecord*) { return 0; }
void ResetPageFlowFlags() {}
// Layout tools.
int32_t OnBoxNewsDialogEvent(FolioEventRecord*) { return 0; }
// Duplicate check.
int32_t OnDuplicateCheckDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnDuplicateCancelDialogEvent(FolioEventRecord*) { return 0; }

}  // namespace folio
