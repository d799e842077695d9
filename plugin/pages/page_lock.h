// The page lock: one row of "pagerelease" per page and issue date says which workstation and user
// hold the page, whether its ads were flowed and whether it was released for production.
//
// Which page number. Every statement here writes and matches PageNo with the page's physical number
// (layoutpagedummy.pageno), the number the page's record, the composing rights, the daily dummy and
// the import table all key the page by. The logical number is what is printed on the page; it is
// only looked up for display and can change with the edition's page set, so a lock keyed by it
// could be missed by a reader keyed by the physical number (and the page dialog's list of released
// pages already matches pagerelease.pageno with the physical number).
//
// Which date. Every statement matches "pagedate" with the issue date of the page being opened (the
// chosen date's issue date when a date was chosen in the page dialog, else the paper date's), in all
// three dialects, so that the row a lock writes is the row the holder query reads.
//
// Taking a page is exclusive: the update that takes an existing row only matches a free row or one
// this workstation and user already hold, a second insert of a new row is refused by the database's
// unique key, and the trigger on the table refuses any hand-over of a held page. LockPage reads the
// row back and answers whether this workstation holds it.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio {

// The values a lock statement is built from. Numbers as decimal text; texts as they are (the
// statement builders make them literals).
struct LockValues {
  std::string edition;   // E
  std::string page;      // the physical page number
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
}  // namespace lock_sql

// The page date the lock operations use for the current open: the chosen date's issue date, or the
// paper date's issue date.
std::string LockPageDate();

// "N" when the page is free for this workstation and user, else machine + " By user " + name.
std::string PageHolder(uint32_t edition, const std::string& page);
// "N" when this workstation and user hold the page (by the stamp), else "Y".
std::string PageStatus(uint32_t edition, const std::string& page);
// The row's ad_flow_status, "N" without a row.
std::string AdFlowStatus(uint32_t edition, const std::string& page);
// True when the page's row has a release time after its start.
bool IsPageReleased(uint32_t edition, const std::string& page);

enum class LockResult { kHeld, kRefused, kError };
// Takes the page for this workstation and user, creating the row when there is none. kRefused when
// another workstation or user holds it (also when it won a race for the row); kError when the
// database could not be reached or did not answer.
LockResult LockPage(uint32_t edition, const std::string& page);
// Stamps the holder (user_name, machine) on the row this workstation holds.
void StampPageLock(uint32_t edition, const std::string& page);
// Gives the page back when this workstation and user hold it, and logs the close. True when given
// back.
bool ReleasePageLock(uint32_t edition, const std::string& page);
// Marks the page released for production (with the server path of the page file when given).
bool ReleaseForProduction(uint32_t edition, const std::string& page, const std::string& serverPath = "");
// Records a news dummy flow once per day.
void StampNewsDummyFlowTime(uint32_t edition, const std::string& page);

// The workstation's computer name, cut at 16 characters.
std::string MachineName();
// The workstation's date and time in the short forms mm/dd/yy and hh:mm:ss.
std::string WorkstationDate();
std::string WorkstationTime();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_LOCK_H_
