// The page release commands: the page in front is handed to production. The page goes to the server
// first (while this workstation holds it), then is marked released and given back; the user is told
// what was done, or why nothing was.
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/server_save.h"

namespace folio {

namespace {

constexpr const char* kReleaseTitle = "Page Release";

bool FrontPage(uint32_t editionCode, uint32_t pageId, PageRef* ref) {
  if (!PageInFront(ref)) return false;
  return ref->edition == editionCode && ref->page == pageId;
}

int32_t Release(const PageRef& ref, const std::string& serverPath) {
  const std::string page = ref.Label();
  const bool held = HoldingOf(ref) == Holding::kHeld;
  if (held) {
    std::string name, path;
    GetDocumentPath(&name, &path);
    // Production takes the server copy: a page whose work is not there is not released.
    if (CopyHeldPageToServer(ref, path, PagePathsFor(name)) != ServerCopy::kCopied) {
      ShowMessage(page +
                      " was not released for production: its server copy could not be written. It is still "
                      "held by this workstation.",
                  kReleaseTitle);
      return 0;
    }
  }
  if (!ReleaseForProduction(ref, serverPath)) {
    ShowMessage(page + " was not released for production: the newsroom database did not take the release." +
                    (held ? " It is still held by this workstation." : ""),
                kReleaseTitle);
    return 0;
  }
  const bool givenBack = held && ReleasePageLock(ref);
  ShowMessage(page + " is released for production" + (givenBack ? " and given back." : "."), kReleaseTitle);
  return 1;
}

}  // namespace

int32_t ReleasePage(uint32_t editionCode, uint32_t pageId) {
  PageRef ref;
  if (!FrontPage(editionCode, pageId, &ref)) return 0;
  return Release(ref, "");
}

// The center desk's release also records where the page file lies on the server.
int32_t CenterDeskReleasePage(uint32_t editionCode, uint32_t pageId, const std::string& serverPath) {
  PageRef ref;
  if (!FrontPage(editionCode, pageId, &ref)) return 0;
  return Release(ref, serverPath);
}

}  // namespace folio
