#include "plugin/ads/standing_ads.h"

#include <algorithm>
#include <vector>

#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/ads/page_ads.h"
#include "plugin/base/state.h"

namespace folio {

namespace {

std::string PlanIdentity(BoxHandle ad) {
  AdTag tag;
  ReadAdTag(ad, &tag);
  return tag.adName + '\0' + tag.field2 + '\0' + tag.field3 + '\0' + tag.field4;
}

// The ad with its own rules: the widest group around the ad that holds nothing else (the rules are
// drawn into groups nested one in another), else the ad box alone.
BoxHandle OwnUnit(BoxHandle ad, const std::vector<BoxHandle>& rules) {
  BoxHandle unit = ad;
  for (BoxHandle group = GroupOf(ad); group != 0; group = GroupOf(group)) {
    for (BoxHandle leaf : LeavesOf(group)) {
      if (leaf != ad && std::find(rules.begin(), rules.end(), leaf) == rules.end()) return unit;
    }
    unit = group;
  }
  return unit;
}

}  // namespace

StandingAdGroups RemoveStandingAds() {
  StandingAdGroups standing;
  const int32_t mode = Host().GetToolMode();
  Host().SetToolMode(0);
  for (BoxHandle ad : AdBoxesOnPage()) {
    std::vector<BoxHandle> rules = OwnRules(ad);
    BoxHandle userGroup = GroupOf(OwnUnit(ad, rules));
    standing[PlanIdentity(ad)].push_back(userGroup != 0 ? Host().StoredIdOfBox(userGroup) : 0);
    for (BoxHandle rule : rules) Host().DeleteBox(rule, 0);
    Host().DeleteBox(ad, 0);
  }
  Host().SetToolMode(mode);
  return standing;
}

void RejoinStandingGroup(BoxHandle ad, StandingAdGroups* groups) {
  auto found = groups->find(PlanIdentity(ad));
  if (found == groups->end() || found->second.empty()) return;
  const int32_t groupId = found->second.front();
  found->second.pop_front();
  BoxHandle group = groupId != 0 ? Host().BoxFromStoredId(groupId) : 0;
  if (group == 0 || !Host().IsBoxGrouped(group)) return;
  // A freshly flowed ad stands alone or in the groups its rules were drawn into, which go with it.
  BoxHandle own = OutermostGroupOf(ad);
  Host().SelectBox(group);
  Host().AddToGroup(own != 0 ? own : ad, 0);
}

}  // namespace folio
