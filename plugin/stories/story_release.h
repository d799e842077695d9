// A story leaving a box of the open page: the one-box flow replacing it, or the user deleting the
// box. Both release the story named by the box's tag in the same way.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_RELEASE_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_RELEASE_H_

#include "plugin/base/box_tags.h"
#include "sdk/host_services.h"

namespace folio {

// Whether the story's continuation part goes with it. A body box of the story on another page of
// the document keeps the part in any case. The one-box flow keeps it too while the selected box is
// the story's own matter box (the story's box stays on the page, only its text is replaced);
// a deletion takes the body off the page, so the part always goes (or the deletion is refused).
enum class ContinuationRule { kKeepForMatterBox, kWithBody };
bool ContinuationGoesWith(BoxHandle box, const BoxTag& tag, ContinuationRule rule);

// Releases the story the box's tag names: its continuation part first, when it goes with it (refused
// while that part is flown: the user is told and the story is marked not deletable); then, for a
// story code on the valid page in the page location, 'Y' -> 'D' -> 'N'. False when refused.
bool ReleaseStoryOfBox(BoxHandle box, const BoxTag& tag, ContinuationRule rule);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_RELEASE_H_
