// A flow replaces the ads standing on the page: they go with their own rules (and nothing else the
// page maker grouped with them), and each new ad takes its forerunner's place in the page maker's
// group.
#ifndef FOLIOSET_PLUGIN_ADS_STANDING_ADS_H_
#define FOLIOSET_PLUGIN_ADS_STANDING_ADS_H_

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "sdk/host_services.h"

namespace folio {

// The groups the removed ads stood in, by the ad's identity in its plan (picture name, picture
// value 5, height and width as the plan wrote them), one entry per ad of that identity in the
// order they stood; 0 for an ad in no group of the page maker's.
using StandingAdGroups = std::map<std::string, std::deque<int32_t>>;

// Deletes every ad box of the front document with its own rules. Returns where they stood.
StandingAdGroups RemoveStandingAds();

// Puts a newly flowed ad (with its own rules) into the group its forerunner of the same identity
// stood in, when that group is still on the page.
void RejoinStandingGroup(BoxHandle ad, StandingAdGroups* groups);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_STANDING_ADS_H_
