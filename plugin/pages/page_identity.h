// Whether the front document is the page being worked on, from its page record (PageTag) and its
// place on disk, and the restoring of the current page state from that record.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_

#include <cstdint>

namespace folio {

// Restores State().page (edition code, page number, page file name, issue date, chosen date, date
// folder) from the front document's page record. Without a record nothing changes.
void LoadPageState();
// True when the front document's page record names this edition and page. The record's texts are
// compared, without regard to case, with the numbers written in decimal. No record: false.
bool IsValidPage(uint32_t editionCode, uint32_t pageId);
// True when the front document's full path is at least 12 characters long and its first 13
// characters are those of the page location (State().startup.pageLocation), byte for byte.
bool IsInPageLocation();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_IDENTITY_H_
