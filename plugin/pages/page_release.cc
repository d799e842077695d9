// The page release commands: the page in front is handed to production.
#include <string>

#include "plugin/pages/operations.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"

namespace folio {

namespace {
bool FrontPage(uint32_t editionCode, uint32_t pageId, PageRef* ref) {
  if (!PageInFront(ref)) return false;
  return ref->edition == editionCode && ref->page == pageId;
}
}  // namespace

int32_t ReleasePage(uint32_t editionCode, uint32_t pageId) {
  PageRef ref;
  if (!FrontPage(editionCode, pageId, &ref)) return 0;
  return ReleaseForProduction(ref) ? 1 : 0;
}

// The center desk's release also records where the page file lies on the server.
int32_t CenterDeskReleasePage(uint32_t editionCode, uint32_t pageId, const std::string& serverPath) {
  PageRef ref;
  if (!FrontPage(editionCode, pageId, &ref)) return 0;
  return ReleaseForProduction(ref, serverPath) ? 1 : 0;
}

}  // namespace folio
