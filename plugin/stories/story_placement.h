// Putting a flowed story where it may stand: the boxes of one flow move together to the nearest
// place inside the page's margins, the body on a column start, over nothing already on the page.
#ifndef FOLIOSET_PLUGIN_STORIES_STORY_PLACEMENT_H_
#define FOLIOSET_PLUGIN_STORIES_STORY_PLACEMENT_H_

#include <string>
#include <vector>

#include "sdk/host_services.h"

namespace folio {

// Moves `boxes` (all boxes the flow made, `body` among them). When there is no such place the boxes
// are deleted and the user is told the room the story needs and what it would cover where it was
// dropped; false then. `who` names the story in that message ("Story CTY-1005").
bool PlaceFlowedStory(const std::string& who, BoxHandle body, const std::vector<BoxHandle>& boxes);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_STORY_PLACEMENT_H_
