// The group an ad box stands in, and its members.
#ifndef FOLIOSET_PLUGIN_ADS_AD_GROUPS_H_
#define FOLIOSET_PLUGIN_ADS_AD_GROUPS_H_

#include <vector>

#include "sdk/host_services.h"

namespace folio {

// The direct members of a group (none for a box that is no group).
std::vector<BoxHandle> GroupMembers(BoxHandle group);
// The group the box is a direct member of, 0 for none.
BoxHandle GroupOf(BoxHandle box);
// The outermost group holding the box, 0 when it stands alone.
BoxHandle OutermostGroupOf(BoxHandle box);
// The leaf boxes of a group, looked into group by group (only itself for a box that is no group).
std::vector<BoxHandle> LeavesOf(BoxHandle box);
// The boxes an ad stands with: the leaf boxes of its outermost group, itself included (only itself
// when it stands alone). Groups are looked into, not dissolved.
std::vector<BoxHandle> AdCompanions(BoxHandle box);
// True for a line tagged as one of the four rules ("TopLine" ... "RightLine").
bool IsRuleLine(BoxHandle box, const char* elementName = nullptr);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_AD_GROUPS_H_
