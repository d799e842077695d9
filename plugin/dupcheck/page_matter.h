// The front document's text boxes as the duplicate check stores and searches them.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_PAGE_MATTER_H_
#define FOLIOSET_PLUGIN_DUPCHECK_PAGE_MATTER_H_

#include <vector>

#include "plugin/dupcheck/matter.h"
#include "sdk/host_services.h"

namespace folio::dupcheck {

// A text box (not a group) that lies on one of the document's pages.
bool IsTextBoxOnPage(BoxHandle box);
// The box's text from its start to the end of its last laid-out line: text that overflows the box
// is not part of the page.
std::string TextToLastLine(BoxHandle box);
// Every text box of the front document on its pages, in the host's order.
std::vector<BoxText> PageTextBoxes();

}  // namespace folio::dupcheck

#endif  // FOLIOSET_PLUGIN_DUPCHECK_PAGE_MATTER_H_
