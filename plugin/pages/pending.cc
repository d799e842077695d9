// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/pages/handlers.h"
#include "plugin/pages/operations.h"

namespace folio {

int32_t OnPageTransferDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnCopyCenterPageDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnCopyPageDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnImportPageDialogEvent(FolioEventRecord*) { return 0; }

}  // namespace folio
