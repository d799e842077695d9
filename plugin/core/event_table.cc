#include "plugin/core/event_table.h"

#include "plugin/ads/handlers.h"
#include "plugin/base/state.h"
#include "plugin/core/handlers.h"
#include "plugin/db/handlers.h"
#include "plugin/dupcheck/handlers.h"
#include "plugin/pages/handlers.h"
#include "plugin/stories/handlers.h"
#include "plugin/tools/handlers.h"

namespace folio {

namespace {
// The story palette's list id; the palette passes the same id to the host.
constexpr int32_t kStoryPaletteListId = 0;
}  // namespace

const EventTableEntry kEventTable[] = {
    {false, kEventRawMessage, &OnRawMessage},
    {true, 1, &OnStoryPaletteListEvent},
    {true, 3, &OnOpenPageDialogEvent},
    {true, 9, &OnFlowDummyDialogEvent},
    {true, 10, &OnContinueStoryDialogEvent},
    {true, 12, &OnCreateAdDummyDialogEvent},
    {true, 13, &OnSaveAdDummyDialogEvent},
    {true, 19, &OnPageTransferDialogEvent},
    {true, 20, &OnCopyCenterPageDialogEvent},
    {false, kStoryPaletteListId, &OnStoryPaletteListItems},
    {false, kEventSaveAfterDelete, &OnSaveAfterDelete},
    {false, kEventIdle358, &OnNoAction},
    {false, kEventMenuSetup, &OnMenuSetup},
    {false, kEventMenuCommand, &OnMenuCommand},
    {false, kEventSaveOnServer, &OnSaveOnServerNotice},
    {false, kEventPaletteRefresh, &OnPaletteRefresh},
    {false, kEventPreviewAfterSave, &OnPreviewAfterSave},
    {true, 4, &OnStoryPaletteEvent},
    {false, kEventDeleteVeto, &OnDeleteVeto},
    {true, 5, &OnSaveTemplateDialogEvent},
    {true, 6, &OnModifyTemplateDialogEvent},
    {false, kEventSaveAs, &OnSaveAsCopy},
    {false, kEventAdBoxesCheck, &OnAdBoxesCheck},
    {true, 7, &OnCopyPageDialogEvent},
    {true, 8, &OnBoxNewsDialogEvent},
    {false, kEventPaletteCounterReset, &OnPaletteCounterReset},
    {false, kEventIdle193, &OnNoAction},
    {true, 14, &OnPagePassDialogEvent},
    {true, 16, &OnDuplicateCheckDialogEvent},
    {true, 17, &OnDuplicateCancelDialogEvent},
    {false, kEventIdle380, &OnNoAction},
    {false, kEventFlowFlagsReset, &OnFlowFlagsReset},
    {true, 18, &OnImportPageDialogEvent},
};
const size_t kEventTableSize = sizeof kEventTable / sizeof kEventTable[0];

void RegisterEventHandlers(int32_t a, int32_t b) {
  int32_t base = State().core.pluginBaseId;
  for (const EventTableEntry& e : kEventTable) {
    Host().RegisterEventHandler(e.dialog ? base + e.id : e.id, e.handler, a, b, 0);
  }
}

}  // namespace folio
