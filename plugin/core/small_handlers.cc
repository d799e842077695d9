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
