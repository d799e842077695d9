// The edition overview as one static HTML file (the thumbnails inside it), for a desk without the
// browser workstation or to keep a record of the day.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_HTML_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_HTML_H_

#include <string>

#include "companions/overview/edition_overview.h"

namespace folio::companions {

// The page's text. `previewFolder` is the Linux path of the previews location (the day's folder is
// under it); pages without a preview show a blank sheet.
std::string OverviewHtml(const EditionOverview& overview, const std::string& previewFolder);
// Replaces the file at `linuxPath` with it whole (its folder as given; a link at its name is
// replaced, not written through). False with a message.
bool WriteOverviewHtml(const EditionOverview& overview, const std::string& previewFolder,
                       const std::string& linuxPath, std::string* error);

// Whether a page opens a spread: an even page (by the number printed on it) and the odd page after it.
bool StartsSpread(int printedPage);

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_OVERVIEW_HTML_H_
