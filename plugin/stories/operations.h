// The stories area's operations that commands and raw messages lead to. Each answers a whole number
// (non-zero for success) or nothing; none throws.
#ifndef FOLIOSET_PLUGIN_STORIES_OPERATIONS_H_
#define FOLIOSET_PLUGIN_STORIES_OPERATIONS_H_

#include <cstdint>
#include <string>

#include "sdk/host_services.h"

namespace folio {

// Sets the page's stories' flow flags back (first "N", then "Y"), then releases the stories marked
// flown on the page whose body the page does not hold.
void ResetPageFlowFlags();
// After a good save of the page in front has reached its server copy: the continuations this host
// stored whose body is on it are done.
void SettleSavedContinuations();
// The story-removal check on a box the user is deleting: 1 when stories leave the page with it
// (released, the page saved after the deletion), 0 when none does or the deletion is refused (the
// story is marked not deletable and the host's delete veto keeps the box).
int32_t CheckStoryRemoval(BoxHandle box);
// Whether the story palette is the active window.
bool IsStoryPaletteActive();
// Whether a story code can be flown and tagged whole; when not, the user is told why.
bool IsTaggableStoryCode(const std::string& code);
// Whether a story is chosen in the palette for flowing at the next click.
bool IsPaletteStoryChosen();
// Starts the flow of the chosen story at a click (page point, whole points).
int32_t StartStoryFlowAtClick(int32_t x, int32_t y);
// "&Discontinue News" on the selected story group (or none).
int32_t DiscontinueStory();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_OPERATIONS_H_
