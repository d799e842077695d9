// The duplicate check as the page pass uses it.
#ifndef FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_
#define FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_

#include <cstdint>

namespace folio {

// Stores the current page's box texts and runs the check's dialog (31500) until the user passes
// the page or cancels. True when passed.
bool StoreAndCheckPage();
// Deletes the stored rows of a page of the current edition; the page's check result of the work day,
// if it said "passed", says "cancelled" (the pass stopped).
void RemovePageText(uint32_t pageNo);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DUPCHECK_OPERATIONS_H_
