/*
 * Lists every event handler the plug-in registers after a successful login, each wrapped by
 * Guarded, together with the routine that registers them. An entry whose dialog flag is set holds
 * an offset that is added to the reserved base id. Any other entry holds a host event number that
 * is used as it is. The array order is the registration order. Several idle events share the
 * do-nothing handler.
 */
#include "plugin/core/event_table.h"

#include "plugin/ads/handlers.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/entry_guard.h"
#include "plugin/base/state.h"
#include "plugin/core/handlers.h"
#include "plugin/db/handlers.h"
#include "plugin/dupcheck/handlers.h"
#include "plugin/pages/handlers.h"
#include "plugin/stories/handlers.h"
#include "plugin/tools/handlers.h"

namespace folio {

namespace {
using namespace dialogs;
// The story palette's list id; the palette passes the same id to the host.
constexpr int32_t kStoryPaletteListId = 0;
}  // namespace

// The story palette list entry has its dialog flag unset, so its id of 0 is registered as a raw
// event number and not as an offset from the base id.
const EventTableEntry kEventTable[] = {
    {false, kEventRawMessage, &Guarded<&OnRawMessage>},
    {true, kStoryPaletteListSlot, &Guarded<&OnStoryPaletteListEvent>},
    {true, kOpenPageSlot, &Guarded<&OnOpenPageDialogEvent>},
    {true, kFlowDummySlot, &Guarded<&OnFlowDummyDialogEvent>},
    {true, kContinueStorySlot, &Guarded<&OnContinueStoryDialogEvent>},
    {true, kCreateAdDummySlot, &Guarded<&OnCreateAdDummyDialogEvent>},
    {true, kSaveAdDummySlot, &Guarded<&OnSaveAdDummyDialogEvent>},
    {true, kPageTransferSlot, &Guarded<&OnPageTransferDialogEvent>},
    {true, kCopyCenterPageSlot, &Guarded<&OnCopyCenterPageDialogEvent>},
    {false, kStoryPaletteListId, &Guarded<&OnStoryPaletteListItems>},
    {false, kEventSaveAfterDelete, &Guarded<&OnSaveAfterDelete>},
    {false, kEventIdle358, &Guarded<&OnNoAction>},
    {false, kEventMenuSetup, &Guarded<&OnMenuSetup>},
    {false, kEventMenuCommand, &Guarded<&OnMenuCommand>},
    {false, kEventSaveOnServer, &Guarded<&OnSaveOnServerNotice>},
    {false, kEventPaletteRefresh, &Guarded<&OnPaletteRefresh>},
    {false, kEventPreviewAfterSave, &Guarded<&OnPreviewAfterSave>},
    {true, kStoryPaletteSlot, &Guarded<&OnStoryPaletteEvent>},
    {false, kEventDeleteVeto, &Guarded<&OnDeleteVeto>},
    {false, kEventHistoryStep, &Guarded<&OnHistoryStep>},
    {true, kSaveTemplateSlot, &Guarded<&OnSaveTemplateDialogEvent>},
    {true, kModifyTemplateSlot, &Guarded<&OnModifyTemplateDialogEvent>},
    {false, kEventSaveAs, &Guarded<&OnSaveAsCopy>},
    {false, kEventAdBoxesCheck, &Guarded<&OnAdBoxesCheck>},
    {false, kEventDocumentClosing, &Guarded<&OnDocumentClosing>},
    {true, kCopyPageSlot, &Guarded<&OnCopyPageDialogEvent>},
    {true, kBoxNewsSlot, &Guarded<&OnBoxNewsDialogEvent>},
    {false, kEventPaletteCounterReset, &Guarded<&OnPaletteCounterReset>},
    {false, kEventIdle193, &Guarded<&OnNoAction>},
    {true, kPagePassSlot, &Guarded<&OnPagePassDialogEvent>},
    {true, kDuplicateCheckSlot, &Guarded<&OnDuplicateCheckDialogEvent>},
    {true, kDuplicateCancelSlot, &Guarded<&OnDuplicateCancelDialogEvent>},
    {false, kEventIdle380, &Guarded<&OnNoAction>},
    {false, kEventFlowFlagsReset, &Guarded<&OnFlowFlagsReset>},
    {true, kImportPageSlot, &Guarded<&OnImportPageDialogEvent>},
};
// Derived from the array itself, so adding or removing entries keeps the size right.
const size_t kEventTableSize = sizeof kEventTable / sizeof kEventTable[0];

// The base id is read once, so this must run after OnReserveIds has stored it. a and b go to the
// host unchanged for every entry.
void RegisterEventHandlers(int32_t a, int32_t b) {
  int32_t base = State().binding.pluginBaseId;
  for (const EventTableEntry& e : kEventTable) {
    Host().RegisterEventHandler(e.dialog ? base + e.id : e.id, e.handler, a, b, 0);
  }
}

}  // namespace folio
