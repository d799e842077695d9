// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/stories/handlers.h"
#include "plugin/stories/operations.h"

namespace folio {

// The host fills and draws the palette's list itself from the rows the palette adds, and never asks
// this handler for items.
int32_t OnStoryPaletteListItems(FolioEventRecord*) { return 0; }
// The host keeps no active window: every key it delivers as a raw message is addressed to its main
// window (the page), never to the palette, so the palette is never the active window for a key.
bool IsStoryPaletteActive() { return false; }

}  // namespace folio
