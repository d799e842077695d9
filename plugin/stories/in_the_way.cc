/*
 * Names a box for a refusal message, most specific first: a group by its first member tagged with
 * a story, a tagged box by its element and story, and any other box by its shape and content.
 */
#include "plugin/stories/in_the_way.h"

#include <vector>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"

namespace folio {

std::string WhatIsInTheWay(BoxHandle box) {
  BoxTag tag;
  if (Host().IsBoxGrouped(box)) {
    // The first call's count sizes the list that the second call fills; a count of zero or less
    // leaves no members, so the group is named "a group of boxes".
    int32_t count = Host().GetGroupMembers(box, nullptr, 0);
    std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
    if (!members.empty()) Host().GetGroupMembers(box, members.data(), count);
    for (BoxHandle member : members) {
      if (ReadAnyBoxTag(member, &tag) && !tag.storyCode.empty()) return "the group of story " + tag.storyCode;
    }
    return "a group of boxes";
  }
  if (ReadAnyBoxTag(box, &tag) && !tag.element.empty())
    return "the " + tag.element + " box" + (tag.storyCode.empty() ? "" : " of story " + tag.storyCode);
  FolioBoxRecord* r = Host().GetBoxRecord(0, box, 0);
  const int32_t content = r != nullptr ? r->content : 0;
  const bool line = r != nullptr && r->shape == kShapeLine;
  if (r != nullptr) Host().ReleaseBoxRecord(r, 0);
  return line ? "a line" : content == kContentPicture ? "a picture box" : "a box";
}

}  // namespace folio
