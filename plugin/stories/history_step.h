// Undo and redo keep the newsroom in step with the page: a story whose body a step took off the page
// is given back (its flown mark reset, as when its boxes are found missing at an open), and a story
// whose body a step brought back is taken again through the same atomic take as a flow, so that two
// pages never both hold it. A continuation's stored part follows its body's cut as at an open. The palette shows the result at its next tick. Only while this
// workstation holds the page.
#ifndef FOLIOSET_PLUGIN_STORIES_HISTORY_STEP_H_
#define FOLIOSET_PLUGIN_STORIES_HISTORY_STEP_H_

#include <cstdint>

namespace folio {

// Brings the current page's story marks in step with the front document after an undo or a redo.
// False when a story the step brought back could not be taken (another page took it meanwhile: the
// user was told as a flow tells it); then nothing was changed in the newsroom, and the caller takes
// the step back. False too, with a message, when the step would bring back a body cut for a
// continuation whose part is no longer stored.
bool KeepStoriesInStep(uint32_t edition, uint32_t page);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_HISTORY_STEP_H_
