// The lock watch: every half minute this workstation stamps its sign of life on the pages it holds
// (so that nobody is offered to take over a page it is working on), and finds out at once when the
// page in front was taken from it, instead of at its next save.
#include <string>

#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"

namespace folio {

namespace {

// The page the front document's record names, when it is the page this workstation took last.
bool FrontPageWatched(PageRef* ref) {
  const std::string& held = State().pageSaving.heldFor;
  if (held.empty()) return false;
  LoadPageState();
  const CurrentPage& page = State().page;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return false;
  PageRef front;
  front.edition = page.editionCode;
  front.page = page.pageId;
  front.date.issueDate = page.issueDate;
  return front.Key() == held && PageInFront(ref);
}

void TellPageLost(const PageRef& ref, Holding holding, const std::string& holder) {
  const std::string what = holding == Holding::kElsewhere
                               ? ref.Label() + " was taken over by " + holder + "."
                               : ref.Label() + " was given back in the newsroom, not by this workstation.";
  ShowWarning(
      what +
          " This workstation no longer holds it: the page is read-only here, and changes made to it "
          "now stay on this workstation. Open it again once it is free to go on with it on the server.",
      "Page Taken Over");
}

}  // namespace

void LockWatchTick() {
  if (!State().identity.loggedIn || State().binding.host == nullptr) return;
  // Nobody asked for this: a database out of reach was told once already, not every half minute.
  db::BackgroundCommand background;
  PageRef front;
  const bool watched = FrontPageWatched(&front);
  std::string holder;
  const Holding holding = KeepHoldAlive(watched ? &front : nullptr, &holder);
  if (!watched || holding == Holding::kUnknown) return;
  PageSaveState& saving = State().pageSaving;
  if (holding == Holding::kHeld) return;
  // Told once, here; the saves that follow say nothing more of it.
  saving.heldFor.clear();
  saving.notHeldToldFor = front.Key();
  TellPageLost(front, holding, holder);
}

}  // namespace folio
