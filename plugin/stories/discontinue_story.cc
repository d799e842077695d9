// "&Discontinue News": the continuation part of the selected story group deleted (unless it is
// flown) and the body's text given back.
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/working_save.h"
#include "plugin/stories/continue_story.h"
#include "plugin/stories/operations.h"

namespace folio {

int32_t DiscontinueStory() {
  ScopedToolModeZero toolMode;
  LoadPageState();
  BoxHandle group = Host().GetCurrentBox();
  if (group == 0) {
    ShowMessage("Please Select A Box.", "Information");
    return 0;
  }
  int16_t page = 0;
  if (!Host().GetBoxPage(group, 1, &page) || page != 1) {
    ShowMessage("Selected Box is not Placed On Page-1. Place It on Page-1 and Then Apply Operation.",
                "Shoulder Down");
    return 0;
  }
  StoryGroupBoxes boxes;
  if (!Host().IsBoxGrouped(group) || !ReadStoryGroup(group, &boxes) || boxes.body == 0) return 0;
  if (!TakeBackContinuation(boxes)) return 0;
  Host().SelectBox(group);
  SaveWhileWorking();
  return 1;
}

}  // namespace folio
