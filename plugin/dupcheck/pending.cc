// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/dupcheck/handlers.h"

namespace folio {

int32_t OnDuplicateCheckDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnDuplicateCancelDialogEvent(FolioEventRecord*) { return 0; }

}  // namespace folio
