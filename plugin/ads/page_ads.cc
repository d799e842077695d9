/*
 * Finds the page's ads by walking the front document's boxes in host order. An ad is a lone
 * picture box whose ad record names the ad element. The rule lines grouped with an ad are then
 * split into its own and other rules, using the owner mark kept in each rule's box record.
 */
#include "plugin/ads/page_ads.h"

#include "plugin/ads/ad_groups.h"
#include "plugin/ads/ad_tag.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"

namespace folio {

namespace {

constexpr const char* kOwnerMarkPrefix = "AD-DUMMY#";

// A flowed ad keeps its plan's height and width texts; a placeholder has none.
bool IsFlowedAd(const AdTag& tag) { return !tag.field3.empty() || !tag.field4.empty(); }

}  // namespace

bool IsPictureBox(BoxHandle box) {
  FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
  if (record == nullptr) return false;
  bool picture = record->content == kContentPicture && record->shape != kShapeLine;
  // The record is released before the group check, so each path that obtained a record gives it
  // back.
  Host().ReleaseBoxRecord(record, 0);
  return picture && !Host().IsBoxGrouped(box);
}

std::vector<BoxHandle> AdBoxesOnPage() {
  std::vector<BoxHandle> ads;
  for (BoxHandle box = Host().FirstBox(1, 1); box != 0; box = Host().NextBox(box, 1)) {
    AdTag tag;
    if (IsPictureBox(box) && ReadAdTag(box, &tag) && SameName(tag.element, ad_tag::kElement))
      ads.push_back(box);
  }
  return ads;
}

std::string AdRuleOwnerMark(BoxHandle ad) {
  return kOwnerMarkPrefix + std::to_string(Host().StoredIdOfBox(ad));
}

std::vector<BoxHandle> OwnRules(BoxHandle ad) {
  AdTag adTag;
  ReadAdTag(ad, &adTag);
  const std::string mark = AdRuleOwnerMark(ad);
  std::vector<BoxHandle> rules;
  for (BoxHandle member : AdCompanions(ad)) {
    if (member == ad || !IsRuleLine(member)) continue;
    BoxTag tag;
    ReadBoxTagValues(member, kScopeBox, &tag);
    bool own = false;
    if (!tag.storyLabel.empty()) {
      own = tag.storyLabel == mark;
    } else {
      // An unmarked rule belongs to the ad when its record keeps a note, or when the ad keeps no
      // plan height or width text.
      own = !tag.note.empty() || !IsFlowedAd(adTag);
    }
    if (own) rules.push_back(member);
  }
  return rules;
}

}  // namespace folio
