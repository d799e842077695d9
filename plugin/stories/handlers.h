// The stories area's event handlers: the story palette, the flow-dummy and continue-story dialogs.
#ifndef FOLIOSET_PLUGIN_STORIES_HANDLERS_H_
#define FOLIOSET_PLUGIN_STORIES_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnStoryPaletteListEvent(FolioEventRecord* record);
int32_t OnStoryPaletteListItems(FolioEventRecord* record);
int32_t OnStoryPaletteEvent(FolioEventRecord* record);
int32_t OnFlowDummyDialogEvent(FolioEventRecord* record);
int32_t OnContinueStoryDialogEvent(FolioEventRecord* record);
// Undo or redo changed the front document (event 63): the story marks follow, or the step is refused.
int32_t OnHistoryStep(FolioEventRecord* record);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_HANDLERS_H_
