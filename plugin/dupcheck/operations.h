// The duplicate check as the page pass uses it.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_
#define FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_

#include <cstdint>

namespace folio {

// Stores the current page's box texts in place of its earlier rows; says so when they could not be
// stored (the earlier rows are kept).
void StorePageText();
// Runs the check's dialog (31500) on the texts stored until the user passes the page or cancels.
// True when passed.
bool CheckStoredPage();
// Deletes the stored rows of a page of the current edition; the page's check result of the work day,
// if it said "passed", says "cancelled" (the pass stopped).
void RemovePageText(uint32_t pageNo);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_
