/*
 * Walks the host's box groups. GroupMembers asks the host twice, once for the count and once for
 * the handles. GroupOf finds a box's direct group by testing every box's members, and
 * OutermostGroupOf climbs through GroupOf. LeavesOf descends through members recursively, and
 * AdCompanions joins the climb and the descent. IsRuleLine checks a box's shape and then its tag.
 */
#include "plugin/ads/ad_groups.h"

#include <algorithm>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"

namespace folio {

std::vector<BoxHandle> GroupMembers(BoxHandle group) {
  if (group == 0 || !Host().IsBoxGrouped(group)) return {};
  int32_t count = Host().GetGroupMembers(group, nullptr, 0);
  // A negative count is taken as zero, and then the second call is skipped.
  std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
  if (!members.empty()) Host().GetGroupMembers(group, members.data(), count);
  return members;
}

BoxHandle GroupOf(BoxHandle box) {
  if (box == 0 || !Host().IsGroupMember(box)) return 0;
  // Each call is a full scan of the boxes, so climbing costs one scan per level of nesting.
  for (BoxHandle b = Host().FirstBox(1, 1); b != 0; b = Host().NextBox(b, 1)) {
    std::vector<BoxHandle> members = GroupMembers(b);
    if (std::find(members.begin(), members.end(), box) != members.end()) return b;
  }
  return 0;
}

BoxHandle OutermostGroupOf(BoxHandle box) {
  BoxHandle outer = 0;
  // For a box in group A inside group B, the climb finds A, then B, then 0, and returns B. A box
  // in no group returns 0.
  for (BoxHandle group = GroupOf(box); group != 0; group = GroupOf(group)) outer = group;
  return outer;
}

namespace {

void CollectLeaves(BoxHandle box, std::vector<BoxHandle>* leaves) {
  if (!Host().IsBoxGrouped(box)) {
    leaves->push_back(box);
    return;
  }
  for (BoxHandle member : GroupMembers(box)) CollectLeaves(member, leaves);
}

}  // namespace

std::vector<BoxHandle> LeavesOf(BoxHandle box) {
  std::vector<BoxHandle> leaves;
  CollectLeaves(box, &leaves);
  return leaves;
}

std::vector<BoxHandle> AdCompanions(BoxHandle box) {
  BoxHandle outer = OutermostGroupOf(box);
  return outer == 0 ? std::vector<BoxHandle>{box} : LeavesOf(outer);
}

bool IsRuleLine(BoxHandle box, const char* elementName) {
  FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
  if (record == nullptr) return false;
  bool line = record->shape == kShapeLine;
  // The shape is copied out before the record is released, so the record is released on both
  // paths.
  Host().ReleaseBoxRecord(record, 0);
  BoxTag tag;
  if (!line || !ReadBoxTagValues(box, kScopeBox, &tag)) return false;
  // A given name checks only that element. A null name accepts any of the four rules.
  if (elementName != nullptr) return SameName(tag.element, elementName);
  for (const char* name :
       {element::kTopLine, element::kLeftLine, element::kBottomLine, element::kRightLine}) {
    if (SameName(tag.element, name)) return true;
  }
  return false;
}

}  // namespace folio
