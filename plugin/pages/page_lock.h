// The page lock: one row of "pagerelease" per page and issue date says which workstation and user
// hold the page, whether its ads were flowed and whether it was released for production.
//
// Which page number. Every statement here writes and matches PageNo with the page's logical number
// (layoutpagedummy.logicalpageno, the number printed on the page), the number the newsroom's other
// programs read the lock and release rows by, and the one the row has always been written with
// (the take, the stamp, the give-back, the release, the release check, the news dummy and ad flow
// stamps). The holder, status and ad flow queries match the same number, so that where the two
// numbers differ (a supplement numbered on from the main book) the row a lock writes is the row the
// holder query reads. The physical number stays the page's key everywhere else (page record,
// composing rights, daily dummy, import rows).
//
// Which date. Every statement matches "pagedate" with the issue date of the page (PageRef), in all
// three dialects, so that the row a lock writes is the row the holder query reads.
//
// Taking a page is exclusive: the update that takes an existing row only matches a free row (holder
// empty or NULL, as other programs may leave it) or one this workstation and user already hold, a
// second insert of a new row is refused by the database's unique key, and the trigger on the table
// refuses any hand-over of a held page. LockPage reads the row back and answers whether this
// workstation holds it, and stamps the time it took the page ("HeldSince").
//
// A workstation keeps a sign of life in the rows of the pages it holds ("HolderAlive", the server's
// time, refreshed by the lock watch while it runs). A page left held by a workstation that is gone
// (crashed, switched off, ended without saving its last changes) is freed only by a user who may free
// held pages, and only once its holder has been silent longer than the "TakeOverAfter" seconds (or
// has no sign of life at all), after seeing its holder and how long it has been silent: the holder
// shown is given back with the guarded statement of a give-back that also asks that silence, then the
// page is taken as any other. A holder at work is never offered for a take-over.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"
#include "plugin/pages/page_ref.h"

namespace folio {

// The values a lock statement is built from. Numbers as decimal text; texts as they are (the
// statement builders make them literals).
struct LockValues {
  std::string edition;   // E
  std::string page;      // the logical page number
  std::string pageDate;  // the page's issue date, in the dialect's date form
  std::string user;      // the logged-in employee code
  std::string machine;   // the workstation's computer name (up to 16 characters)
  std::string now;       // ServerDateTime
};

// The statement texts, per dialect. Empty when no dialect is selected.
namespace lock_sql {
std::string PageHolder(const DbDialect& d, const LockValues& v);
std::string PageStatus(const DbDialect& d, const LockValues& v);
std::string AdFlowStatus(const DbDialect& d, const LockValues& v);
std::string IsPageReleased(const DbDialect& d, const LockValues& v);
std::string FindRow(const DbDialect& d, const LockValues& v);
std::string Take(const DbDialect& d, const LockValues& v);
std::string Insert(const DbDialect& d, const LockValues& v);
std::string Holder(const DbDialect& d, const LockValues& v);
std::string Stamp(const DbDialect& d, const LockValues& v);
std::string GiveBack(const DbDialect& d, const LockValues& v);
std::string ReleaseForProduction(const DbDialect& d, const LockValues& v, const std::string& serverPath);
std::string FindNewsDummyFlow(const DbDialect& d, const LockValues& v);
std::string StampNewsDummyFlow(const DbDialect& d, const LockValues& v);
// The time the holder took the page: written with the take, read before a take-over.
std::string StampHeldSince(const DbDialect& d, const LockValues& v);
std::string HolderSince(const DbDialect& d, const LockValues& v);
// The holder, with the row locked until the end of the reading transaction.
std::string HolderLocked(const DbDialect& d, const LockValues& v);
// The holder's sign of life on every page this workstation and user hold; taken away from one page.
std::string StampAlive(const DbDialect& d, const LockValues& v);
std::string EndAlive(const DbDialect& d, const LockValues& v);
// The give-back of a take-over, only while the holder has been silent for `silentSeconds`.
std::string TakeOverGiveBack(const DbDialect& d, const LockValues& v, int silentSeconds);
}  // namespace lock_sql

// "N" when the page is free for this workstation and user, else machine + " By user " + name.
std::string PageHolder(const PageRef& ref);
// "N" when this workstation and user hold the page (by the stamp), else "Y".
std::string PageStatus(const PageRef& ref);
// The row's ad_flow_status, "N" without a row.
std::string AdFlowStatus(const PageRef& ref);
// True when the page's row has a release time after its start.
bool IsPageReleased(const PageRef& ref);

enum class LockResult { kHeld, kRefused, kBusy, kError };
// Takes the page for this workstation and user, creating the row when there is none (now: the
// server's time, written as the row's start). kRefused when another workstation or user holds it
// (also when it won a race for the row, or when this take gave way to another's every time it was
// tried and the row then names another holder); kBusy after the busy message when the take gave
// way every time and the row names nobody else; kError when the database could not be reached or
// did not answer.
LockResult LockPage(const PageRef& ref, const std::string& now);
// The open's way to a page: refuses a page held by another workstation or user ("This Page Already
// Opened From Machine " + holder, title "Page Locked", the holder read again after a refused take),
// else takes it. A user who may free held pages is shown the holder, the time it took the page and
// how long it has been silent instead, and asked whether to take it over when that silence is longer
// than TakeOverAfterSeconds (a workstation that is gone: crashed, or switched off with the page open),
// No being the default; Yes frees it from that holder only, if still silent, and takes it. kError
// after a message when the database did not answer; kBusy after the busy message.
LockResult TakePageOrRefuse(const PageRef& ref, const std::string& now);
// Who holds the page now, read from its row at the moment of asking (never from what this
// workstation remembers): the copy to the server asks it before every copy.
enum class Holding { kHeld, kFree, kElsewhere, kUnknown };
// kUnknown when the database did not answer. `holder` (when given) is set for kElsewhere to the
// holder as the refusal names it (machine + " By user " + name).
Holding HoldingOf(const PageRef& ref, std::string* holder = nullptr);

// Who holds the page, with its row locked for as long as this lives: another workstation's take (or
// give-back, or take-over) of the page waits until it ends. A copy to the server made while it lives
// is made by the holder from the check to the last byte; no take slips in between.
class HoldDuringCopy {
 public:
  explicit HoldDuringCopy(const PageRef& ref);
  ~HoldDuringCopy();
  HoldDuringCopy(const HoldDuringCopy&) = delete;
  HoldDuringCopy& operator=(const HoldDuringCopy&) = delete;
  Holding holding() const { return holding_; }
  const std::string& holder() const { return holder_; }  // for kElsewhere, as HoldingOf names it

 private:
  struct Row;
  Row* row_ = nullptr;
  Holding holding_ = Holding::kUnknown;
  std::string holder_;
};

// The holder as the row names it, with the time it took the page and its last sign of life and that
// sign's age in seconds by the server's clock (both empty without a sign).
struct HeldBy {
  std::string machine, user, since, alive, silentSeconds;
};
// False when nobody holds the page (or the database did not answer).
bool ReadHeldBy(const PageRef& ref, HeldBy* held);
// Frees the page from `held` only while that holder has given no sign of life for `silentSeconds` (a
// holder that came back keeps it). False when the database could not be reached.
bool GiveBackFromSilentHolder(const PageRef& ref, const HeldBy& held, int silentSeconds);
// Seconds a holder must have given no sign of life before its page may be taken over: the setting
// "TakeOverAfter" of "TIMER SETTINGS" (default 300), never under 90.
int TakeOverAfterSeconds();
// The lock watch's beat: stamps this workstation's sign of life on every page it holds, then says who
// holds the page in front now (`holder` as HoldingOf names it); kUnknown without a page in front.
Holding KeepHoldAlive(const PageRef* front, std::string* holder);
// A workstation that ends keeping the page (its last changes could not be saved) takes its sign of
// life away from it, so that a take-over may be offered at once.
void EndHoldAlive(const PageRef& ref);

// Stamps the holder (user_name, machine) on the row this workstation holds.
void StampPageLock(const PageRef& ref);
// Gives the page back when this workstation and user hold it, and logs the close. True when given
// back.
bool ReleasePageLock(const PageRef& ref);
// Marks the page released for production (with the server path of the page file when given).
bool ReleaseForProduction(const PageRef& ref, const std::string& serverPath = "");
// Records a news dummy flow once per day.
void StampNewsDummyFlowTime(const PageRef& ref);

// The workstation's computer name, cut at 16 characters.
std::string MachineName();
// The workstation's date and time in the short forms mm/dd/yy and hh:mm:ss.
std::string WorkstationDate();
std::string WorkstationTime();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_
