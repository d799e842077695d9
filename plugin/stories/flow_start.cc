// The click on the page that flows the story chosen in the palette.
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/page_grid.h"
#include "plugin/base/state.h"
#include "plugin/pages/page_identity.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "plugin/stories/story_flow.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio {

bool IsTaggableStoryCode(const std::string& code) {
  const char* why = code.find('\0') != std::string::npos ? "holds a NUL character"
                    : code.size() >= box_tag::kStoryCodeSize
                        ? "is longer than the 31 characters a box's tag holds"
                        : nullptr;
  if (why == nullptr) return true;
  std::string shown = code.substr(0, code.find('\0'));
  ShowMessage(("Story code \"" + shown + "\" " + why + ": the story cannot be flown or continued.").c_str(),
              "Error");
  return false;
}

bool IsPaletteStoryChosen() {
  const StoriesState& s = State().stories;
  if (s.dummyPending) return true;
  return s.selected >= 0 && !s.picked.code.empty() && !s.flowPending;
}

int32_t StartStoryFlowAtClick(int32_t x, int32_t y) {
  // A flow goes against the front page, whatever page was opened last.
  LoadPageState();
  const CurrentPage& page = State().page;
  if (!IsInPageLocation()) {
    ShowMessage("Not a Valid Page To Flow Story.", "Idle Path");
    return 0;
  }
  if (!IsValidPage(page.editionCode, page.pageId)) {
    ShowMessage("Not a Valid Page To Flow Story.", "Idle Edition");
    return 0;
  }
  StoriesState& stories = State().stories;
  // One point is added before the window-to-page conversion and taken off after it.
  int32_t top = Fixed::fromPoints(y + 1) - Fixed::kPoint, left = Fixed::fromPoints(x + 1) - Fixed::kPoint;
  SnapToGrid(OpenPageGrid(), &top, &left);
  if (stories.dummyPending && Host().GetCurrentBox() == 0) return FlowDummyAtClick(top, left);
  if (!IsPaletteStoryChosen()) return 0;
  const StoryListEntry entry = stories.picked;
  const std::string file = stories.pickedFile;
  if (!IsTaggableStoryCode(entry.code)) return 0;
  // One click, one flow: the next click flows only after the story is picked again.
  stories.flowPending = true;
  if (Host().GetCurrentBox() != 0) return FlowStoryIntoBox(entry.code, entry.version, file);
  FlowRequest request;
  request.code = entry.code;
  request.version = entry.version;
  request.path = entry.path;
  request.text = &file;
  request.label = entry.label;
  request.listedFlown = entry.listedFlown;
  request.bodyStyleSheet = settings::Read(settings::kStorySettingsStoryStyleSheetV2);
  request.top = top;
  request.left = left;
  int32_t flown = FlowStoryAtPoint(request);
  if (flown) {
    for (StoryListEntry& e : stories.list) {
      if (e.code == entry.code && e.version == entry.version) {
        e.flag.assign(1, 'Y');
        e.listedFlown = true;
      }
    }
    stories.refreshRows = true;
  }
  return flown;
}

}  // namespace folio
