// Whether the front document is the page being worked on, from its page record.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_

#include <cstdint>

namespace folio {

// Restores State().page from the front document's page record.
void LoadPageState();
// True when the front document's page record names this edition and page.
bool IsValidPage(uint32_t editionCode, uint32_t pageId);
// True when the front document lies in the page location.
bool IsInPageLocation();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_
