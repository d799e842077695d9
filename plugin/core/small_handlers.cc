// Handlers that only set or clear flags, and the page backup timer.
#include "platform/control.h"
#include "plugin/core/binding.h"
#include "plugin/core/handlers.h"
#include "plugin/core/state.h"
#include "plugin/pages/page_identity.h"
#include "plugin/settings/settings.h"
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

void RunAdDummyCheck();
void ResetPageFlowFlags();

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

void PageBackupTimer() {
  LoadPageState();
  const SharedFlags& f = State().flags;
  const CurrentPage& page = State().page;
  if (!(f.pageOpen || f.openPages >= 1)) return;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return;
  std::string name, path;
  GetDocumentPath(&name, &path);
  if (name.empty()) return;
  // Both locations end in "\". The server location itself may not exist yet on a fresh server
  // drive: it is made first, then the dated folder inside it (an existing folder is no error).
  const StartupSettings& s = State().startup;
  std::string source = s.pageLocation + page.dateFolder + "\\" + name;
  std::string root = s.pageLocationServer;
  if (!root.empty() && root.back() == '\\') root.pop_back();
  CreateDirectoryA(root.c_str(), nullptr);
  std::string targetFolder = root + "\\" + page.dateFolder;
  CreateDirectoryA(targetFolder.c_str(), nullptr);
  CopyFileA(source.c_str(), (targetFolder + "\\" + name).c_str(), FALSE);
}

}  // namespace folio
