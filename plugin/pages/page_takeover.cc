// Opening a page another workstation holds: refused, or, for a user who may free held pages, taken
// over from a workstation that is gone (its holder silent past the bound).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/db/rights.h"
#include "plugin/pages/page_lock.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

constexpr const char* kLockedTitle = "Page Locked";
constexpr const char* kHeldFrom = "This Page Already Opened From Machine ";

// A span of seconds as a user reads it: "45 seconds", "12 minutes", "3 hours".
std::string Span(long seconds) {
  auto unit = [](long n, const char* name) { return std::to_string(n) + " " + name + (n == 1 ? "" : "s"); };
  if (seconds < 120) return unit(seconds, "second");
  if (seconds < 2 * 3600) return unit(seconds / 60, "minute");
  return unit(seconds / 3600, "hour");
}

// A user who may free held pages is offered to take over a page whose holder has been silent longer
// than the bound (or is known to be gone: no sign of life at all), with No the answer a glance gives.
// A holder that is working on the page is refused as to anyone. Only the holder shown, and only while
// it is still silent, is freed: a holder that came back meanwhile keeps its page and the take is
// refused as any other.
LockResult OfferTakeOver(const PageRef& ref, const std::string& now, const std::string& holder) {
  HeldBy held;
  if (!ReadHeldBy(ref, &held)) {
    ShowMessage(kHeldFrom + holder, kLockedTitle);
    return LockResult::kRefused;
  }
  const int bound = TakeOverAfterSeconds();
  const bool signOfLife = !held.alive.empty() && !held.silentSeconds.empty();
  const long silent = signOfLife ? std::max(0L, std::atol(held.silentSeconds.c_str())) : 0;
  if (signOfLife && silent < bound) {
    ShowMessage(kHeldFrom + holder + ". That workstation was working on the page " + Span(silent) +
                    " ago; a page is taken over only from a workstation that has given no sign of life for " +
                    Span(bound) + ".",
                kLockedTitle);
    return LockResult::kRefused;
  }
  const std::string since = held.since.empty() ? "an unknown time" : held.since;
  const std::string silence = signOfLife
                                  ? "That workstation has given no sign of life for " + Span(silent) +
                                        " (last at " + held.alive + ")."
                                  : "That workstation has given no sign of life since it ended or crashed.";
  if (!AskYesNoDefaultNo(kHeldFrom + holder + " since " + since + ". " + silence +
                             " Take the page over? Its work not saved on the server is lost.",
                         kLockedTitle)) {
    return LockResult::kRefused;
  }
  if (!GiveBackFromSilentHolder(ref, held, bound)) return LockResult::kError;
  LockResult lock = LockPage(ref, now);
  if (lock == LockResult::kHeld) {
    std::string folder = settings::Read(settings::kCopyPageSettingsLayoutpagelog) + "\\" + ref.DateFolder();
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteTextFile(folder + "\\pagetakeoverlog.txt",
                  State().identity.loginName + "\t" + ref.editionName + "\t" + ref.PageText() + "\t" +
                      held.machine + "\t" + held.user + "\t" + held.since + "\t" + WorkstationDate() + "\t" +
                      WorkstationTime() + "\n",
                  "a");
  } else if (lock == LockResult::kRefused) {
    ShowMessage(kHeldFrom + PageHolder(ref), kLockedTitle);
  }
  return lock;
}

}  // namespace

int TakeOverAfterSeconds() {
  // Well above the watch's period, so that a workstation that missed a beat or two is not taken for gone.
  constexpr int kFewestSeconds = 90;
  return std::max(
      kFewestSeconds,
      static_cast<int>(settings::ToInteger(settings::Read(settings::kTimerSettingsTakeOverAfter))));
}

LockResult TakePageOrRefuse(const PageRef& ref, const std::string& now) {
  std::string holder = PageHolder(ref);
  if (holder == "N") {
    LockResult lock = LockPage(ref, now);
    if (lock != LockResult::kRefused) return lock;
    // Both passed the holder check and the other workstation won the row: name it now. A holder
    // without an employee row is named by its user code.
    if (HoldingOf(ref, &holder) != Holding::kElsewhere) {
      ShowMessage("This Page Is Being Opened From Another Machine. Please Try Again.", kLockedTitle);
      return LockResult::kRefused;
    }
  }
  if (MayFreeHeldPages()) return OfferTakeOver(ref, now, holder);
  ShowMessage(kHeldFrom + holder, kLockedTitle);
  return LockResult::kRefused;
}

}  // namespace folio
