// Handlers that only set or clear flags, or hand an event on to the area it concerns.
#include "plugin/ads/operations.h"
#include "plugin/base/binding.h"
#include "plugin/base/state.h"
#include "plugin/core/handlers.h"
#include "plugin/pages/page_identity.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "win32/windows.h"

namespace folio {

int32_t OnNoAction(FolioEventRecord*) { return 0; }

int32_t OnPaletteCounterReset(FolioEventRecord*) {
  State().palette.counter = 0;
  return 0;
}

int32_t OnPaletteRefresh(FolioEventRecord*) {
  State().saving.savedByPlugin = false;
  State().palette.refreshNow = true;
  // The front document decides the page being worked on: a page brought to the front becomes the
  // current page again (from its own page record), and a story picked from another page's list is
  // no longer picked.
  const CurrentPage before = State().page;
  LoadPageState();
  const CurrentPage& now = State().page;
  if (now.editionCode != before.editionCode || now.pageId != before.pageId) {
    StoriesState& stories = State().stories;
    stories.selected = -1;
    stories.picked = StoryListEntry{};
    stories.pickedFile.clear();
  }
  return 0;
}

int32_t OnDeleteVeto(FolioEventRecord* record) {
  if (State().story.storyNotDeletable && record != nullptr) record->reply = 1;
  return 0;
}

int32_t OnSaveAfterDelete(FolioEventRecord*) {
  StoryFlags& story = State().story;
  if (story.storyBoxDeleted) {
    State().dispatch.saveDue = true;
    story.storyBoxDeleted = false;
  }
  return 0;
}

int32_t OnAdBoxesCheck(FolioEventRecord*) {
  if (settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y") return 0;
  const CurrentPage& page = State().page;
  if (IsValidPage(page.editionCode, page.pageId) && IsInPageLocation()) RunAdDummyCheck();
  return 0;
}

int32_t OnFlowFlagsReset(FolioEventRecord*) {
  const CurrentPage& page = State().page;
  if (State().pages.pageOpen && IsValidPage(page.editionCode, page.pageId) && IsInPageLocation()) {
    ResetPageFlowFlags();
  }
  return 0;
}

}  // namespace folio
