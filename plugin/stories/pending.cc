// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/stories/handlers.h"
#include "plugin/stories/operations.h"

namespace folio {

int32_t OnStoryPaletteListItems(FolioEventRecord*) { return 0; }
bool IsStoryPaletteActive() { return false; }

}  // namespace folio
