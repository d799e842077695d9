// Handlers that only set or clear flags, or hand an event on to the area it concerns.
#include "platform/control.h"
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
  State().flags.paletteCounter = 0;
  return 0;
}

int32_t OnPaletteRefresh(FolioEventRecord*) {
  State().flags.savedByPlugin = false;
  State().flags.paletteRefreshNow = true;
  return 0;
}

int32_t OnDeleteVeto(FolioEventRecord* record) {
  if (State().flags.storyNotDeletable && record != nullptr) record->reply = 1;
  return 0;
}

int32_t OnSaveAfterDelete(FolioEventRecord*) {
  SharedFlags& f = State().flags;
  if (f.storyBoxDeleted) {
    f.saveDue = true;
    f.storyBoxDeleted = false;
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
  if (State().flags.pageOpen && IsValidPage(page.editionCode, page.pageId) && IsInPageLocation()) {
    ResetPageFlowFlags();
  }
  return 0;
}

}  // namespace folio
