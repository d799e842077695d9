// What this area has not built yet. Each answers 0 (nothing chosen, nothing done) and does nothing,
// so that the host's events and the commands reach a named call; the area replaces these as it lands.
#include "plugin/ads/handlers.h"
#include "plugin/ads/operations.h"

namespace folio {

int32_t OnCreateAdDummyDialogEvent(FolioEventRecord*) { return 0; }
int32_t OnSaveAdDummyDialogEvent(FolioEventRecord*) { return 0; }
int32_t RemovePreviousAdBoxes() { return 0; }
int32_t FlowAds(const std::string&, int32_t) { return 0; }
void RunAdDummyCheck() {}

}  // namespace folio
