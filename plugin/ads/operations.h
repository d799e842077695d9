// The ads area's operations that commands and events lead to. Each answers a whole number (non-zero
// for success) or nothing; none throws.
#ifndef FOLIOSET_PLUGIN_ADS_OPERATIONS_H_
#define FOLIOSET_PLUGIN_ADS_OPERATIONS_H_

#include <cstdint>
#include <string>

namespace folio {

// Removes the ad boxes the page record lists from the previous ad flow, when its ad dummy file
// still exists.
int32_t RemovePreviousAdBoxes();
// Flows the ads of one page from an ad dummy file.
int32_t FlowAds(const std::string& adDummyPath, int32_t logicalPageNo);
// Flows again the ads whose boxes are gone from the current page (after deletes or an undo).
void RunAdDummyCheck();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_OPERATIONS_H_
