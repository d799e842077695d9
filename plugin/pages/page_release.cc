// The page release commands: the page in front is handed to production.
#include <string>

#include "plugin/pages/operations.h"
#include "plugin/pages/page_lock.h"

namespace folio {

int32_t ReleasePage(uint32_t editionCode, uint32_t pageId) {
  return ReleaseForProduction(editionCode, std::to_string(pageId)) ? 1 : 0;
}

// The center desk's release also records where the page file lies on the server.
int32_t CenterDeskReleasePage(uint32_t editionCode, uint32_t pageId, const std::string& serverPath) {
  return ReleaseForProduction(editionCode, std::to_string(pageId), serverPath) ? 1 : 0;
}

}  // namespace folio
