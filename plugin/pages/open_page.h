// Opening a page: the day's page file is made from the page's template once per issue date, opened
// in the host, stamped with its page record, its number and date placeholders filled, logged, with
// its preview row. The page is taken (page_lock.h) before it is opened, by the page dialog or the
// page switch; these run the open itself for the PageRef they are given and reload nothing: the
// page's paper date, numbers and names are the ones in the PageRef.
#ifndef FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_
#define FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_

#include <cstdint>
#include <string>

#include "plugin/pages/page_ref.h"

namespace folio {

// The open from the page dialog and the open of the page switch (which also honours "AUTOIMPORT",
// "DATEFOLDERINPATH", the page's own settings file and its library). now: the server's time of the
// open (the page record's). Non-zero when the page was opened and stamped; 0 after a message.
int32_t OpenPage(const PageRef& ref, const std::string& now);
int32_t OpenSwitchedPage(const PageRef& ref, const std::string& now);
// Opens the previous issue's page of the edition for a date typed as MM-DD-YYYY (not stamped, not
// locked).
int32_t OpenPreviousPage(const PageRef& ref, const std::string& typedDate);

// One pagepreview row per page and day.
void RecordPagePreview(const PageRef& ref);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_
