// The ads area's operations that commands and events lead to. Each answers a whole number (non-zero
// for success) or nothing; none throws.
#ifndef FOLIOSET_PLUGIN_ADS_OPERATIONS_H_
#define FOLIOSET_PLUGIN_ADS_OPERATIONS_H_

#include <array>
#include <cstdint>
#include <string>

#include "sdk/host_services.h"

namespace folio {

// Flows the ads of one page from an ad dummy file, in place of the ads standing on the front page
// (each goes with its own rules; what the page maker grouped with it stays, and the new ad joins
// that group). Says "No Ads To Flow." when there is no file; the standing ads then stay.
int32_t FlowAds(const std::string& adDummyPath, int32_t logicalPageNo);
// The same without that message.
int32_t FlowAdsQuiet(const std::string& adDummyPath, int32_t logicalPageNo);
// The ads of the page just opened, from the ad dummy file the page dialog names.
void FlowAdsOfOpenedPage(const std::string& adDummyPath);
// Flows again the ads whose boxes are gone from the current page (after deletes or an undo).
void RunAdDummyCheck();
// The idle check itself: when the front page's record names an ad dummy and one of its recorded ad
// boxes is gone, or fewer ad boxes stand than the flow placed, the page's ads are flowed again.
void RefreshAds();

// A picture box for an ad at page coordinates (16.16 points), with the picture values 1-5 of its
// record. Sets the margin flags. Returns the box, 0 on failure.
BoxHandle CreateAdBox(int32_t top, int32_t left, int32_t height, int32_t width,
                      const std::array<int32_t, 5>& pictureValues);
// A rule drawn with an ad box, grouped with it: side 0 top, 1 left (the given end points), 2 bottom,
// 3 right (at `value` from the box's bottom or right edge, from `left` to `right`). Lengths 16.16,
// page coordinates. Returns the line, 0 when none was drawn.
BoxHandle DrawAdRule(BoxHandle box, int32_t width, int32_t value, int32_t left, int32_t top, int32_t right,
                     int32_t bottom, int32_t side);
// Records in pagerelease that the ads of the page were flowed today.
void StampAdFlowTime(uint32_t editionCode, uint32_t pageId);

// A placeholder for a booked ad, from the Ad Dummy dialog: height in millimetres, width in
// millimetres or in 16.16 points, the client's name and the rules to draw.
int32_t CreateAdPlaceholder(double height, double width, bool inMillimetres, const std::string& clientName,
                            bool topRule, bool leftRule, bool cornerAd);
// Writes the page's ads as an ad dummy file (replacing the file whole). 1 on success.
int32_t SaveAdDummy(const std::string& path, const std::string& pageNo);
// The row in AdDummyInfo that records the save.
void RecordAdDummySave(const std::string& editionName, const std::string& pageNo);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_OPERATIONS_H_
