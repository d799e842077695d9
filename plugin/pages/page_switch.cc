// The page switch (Ctrl+Down with "Multiple Page"): opens the other page recorded in the settings,
// as the page dialog would: only a page the user may compose, and only once it is taken.
#include <string>

#include "plugin/base/message_box.h"
#include "plugin/db/login.h"
#include "plugin/db/lookups.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/pages/open_page.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_hooks.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_paths.h"
#include "plugin/pages/page_ref.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// The composing rights, as the page dialog lists them: the page is in the user's rights for the
// edition's default page set.
bool MayCompose(const PageRef& ref) {
  uint32_t pageCode = 0;
  std::vector<uint32_t> pages;
  if (!ReadDefaultPageCode(ref.edition, &pageCode) || !ReadEmployeePages(ref.edition, pageCode, &pages))
    return false;
  for (uint32_t p : pages) {
    if (p == ref.page) return true;
  }
  return false;
}

}  // namespace

int32_t SwitchPage(const std::string& edition, const std::string& page, const std::string& editionName) {
  PageRef ref;
  ref.edition = static_cast<uint32_t>(settings::ToInteger(edition));
  ref.page = static_cast<uint32_t>(settings::ToInteger(page));
  ref.editionName = editionName;
  if (!MayCompose(ref)) {
    if (db::DatabaseUnreachable()) return 0;
    ShowMessage("You May Not Compose Page " + ref.PageText() + " of " + editionName + ".", "Page Switch");
    return 0;
  }
  ref.date = PaperDateNow();
  ref.logicalPage = db::LogicalPageNumber(ref.edition, ref.PageText());
  const std::string now = ServerDateTime();
  LockResult lock = TakePageOrRefuse(ref, now);
  if (lock == LockResult::kRefused || lock == LockResult::kBusy || db::DatabaseUnreachable()) return 0;
  if (lock == LockResult::kError || OpenSwitchedPage(ref, now) == 0) {
    if (lock == LockResult::kHeld && !IsValidPage(ref.edition, ref.page)) ReleasePageLock(ref);
    // An open that failed has said why (no template, a name or a link refused, a file the host could
    // not open); only a lock that could not be taken is the network's.
    if (lock == LockResult::kError && !db::DatabaseUnreachable()) {
      ShowMessage("Either Page is already Opened by Another User or Check Your Network.", "Page Locked");
    }
    return 0;
  }
  State().pages.pageOpen = true;
  RunPageHook(PageAreaHooks().resetFlowFlags);
  State().page.adDummyPath =
      AdDummyReferenceFile(settings::Read(settings::kAdDummySettingsReferenceFileLocation), ref.WorkDate(),
                           editionName, ref.LogicalText());
  return 1;
}

}  // namespace folio
