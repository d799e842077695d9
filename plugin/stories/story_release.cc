/*
 * Releases the story a box's tag names, with its continuation part when that part goes with the
 * box. ContinuationGoesWith checks first whether a body of the story stands on another page, which
 * keeps the part whatever the rule. ReleaseStoryOfBox stops with false when deleting that part is
 * refused, before the story itself is released.
 */
#include "plugin/stories/story_release.h"

#include "plugin/base/state.h"
#include "plugin/pages/page_identity.h"
#include "plugin/stories/assignment.h"

namespace folio {

bool ContinuationGoesWith(BoxHandle box, const BoxTag& tag, ContinuationRule rule) {
  if (StoryOnOtherPage(tag.storyCode, tag.version, box)) return false;
  return rule == ContinuationRule::kWithBody || !IsMatterBoxSelected();
}

bool ReleaseStoryOfBox(BoxHandle box, const BoxTag& tag, ContinuationRule rule) {
  const CurrentPage& page = State().page;
  if (ContinuationGoesWith(box, tag, rule) &&
      !DeleteContinuationStory(tag.storyCode, std::to_string(page.editionCode)))
    return false;
  // An empty story code, or a page that is not the valid one or not in the page location, releases
  // nothing but still counts as done.
  if (!tag.storyCode.empty() && IsValidPage(page.editionCode, page.pageId) && IsInPageLocation())
    ReleaseStoryFromPage(tag.storyCode, tag.version);
  return true;
}

}  // namespace folio
