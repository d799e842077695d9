// Passing a finished page (dialog 31400): duplicate check, line account, printing, page images,
// collect for output and the EPS for production, each step shown in the dialog as it runs. The
// dialog's check boxes are shown ticked and every pass runs every step.
#include <string>

#include "plugin/base/binding.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/base/state.h"
#include "plugin/pages/collect_output.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/page_hooks.h"
#include "plugin/pages/page_lock.h"
#include "plugin/pages/page_ref.h"
#include "plugin/pages/server_paths.h"
#include "plugin/pages/server_save.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

enum : int32_t {
  kFirstCheck = 31401,
  kLastCheck = 31405,
  kStepsBar = 31406,
  kPercentBar = 31407,
  kOkButton = 31408,
  kCancelButton = 31409,
  kStepText = 31410,
  kWindowCancel = 2,
};
constexpr const char* kCollectTitle = "Collect For Output.";

// A progress bar's position is its item text.
void Progress(int32_t dialog, int32_t bar, int position) {
  Host().SetItemText(dialog, bar, std::to_string(position).c_str());
}

void Step(int32_t dialog, const char* text) { Host().SetItemText(dialog, kStepText, text); }

bool Ask(const char* text) { return AskYesNo(text, kCollectTitle); }

void PagePass(int32_t dialog) {
  const PageHooks& hooks = PageAreaHooks();
  // What is passed is the server's copy: the page is saved and copied first (and given back, as the
  // host's save does), and every step below works on that same saved page. A page this workstation
  // does not hold, or whose copy failed, is not passed (the save said why).
  State().pageSaving.serverCopyMade = false;
  // The page's text goes on record for the duplicate check before the save gives the page back, so a
  // pass cut short between the two never leaves a free page whose text is not on record; only the
  // holder's text is recorded, and it is taken back when the copy fails.
  PageRef ref;
  const bool held = PageInFront(&ref) && HoldingOf(ref) == Holding::kHeld;
  if (held) RunPageHook(hooks.storeCheckedText);
  Host().SaveFrontDocument();
  if (!State().pageSaving.serverCopyMade) {
    Step(dialog, "........Cancelling Page Pass........");
    if (held && hooks.removeCheckedText) hooks.removeCheckedText(State().page.pageId);
    return;
  }
  Step(dialog, "........Checking Duplicate Matter........");
  bool passed = hooks.checkDuplicates ? hooks.checkDuplicates() : true;
  Progress(dialog, kStepsBar, 1);
  if (!passed) return;

  RunPageHook(hooks.exportLineAccount);
  Step(dialog, "........Printing Document........");
  Host().PrintFrontDocument(1, 0, 0);
  Progress(dialog, kStepsBar, 2);

  Step(dialog, "........Updating Page Images........");
  MakePageImages();
  Progress(dialog, kStepsBar, 3);

  if (Ask("Do you want to send this page for \"Collect For OutPut\"?")) {
    Step(dialog, "........Collect For Output........");
    if (CollectForOutput() == 0 && !Ask("Are You Sure You Want To Pass This Page?")) {
      Step(dialog, "........Cancelling Page Pass........");
      if (hooks.removeCheckedText) hooks.removeCheckedText(State().page.pageId);
      return;
    }
  }

  Step(dialog, "........Creating EPS of The Page........");
  std::string name, path;
  GetDocumentPath(&name, &path);
  std::string folder = FolderPath(settings::Read(settings::kPdfSettingEpsFolderPath));
  CreateFolders(folder);
  const std::string eps = folder + "\\" + CutEnd(name, 3) + "EPS";
  if (!ExportEps(1, eps, 1.0)) {
    ShowWarning("The EPS of the page could not be written: " + eps, "Page Pass");
  }
  Progress(dialog, kStepsBar, 4);
  Progress(dialog, kStepsBar, 5);
  Host().CloseDialog(dialog, kOkButton);
}

}  // namespace

int32_t OnPagePassDialogEvent(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    if (record->kind == kDialogOpened) {
      Progress(record->dialog, kStepsBar, 0);
      Progress(record->dialog, kPercentBar, 0);
      for (int32_t item = kFirstCheck; item <= kLastCheck; ++item)
        Host().SetItemCheck(record->dialog, item, 1);
    } else if (record->kind == kDialogItemHit && record->item == kOkButton) {
      PagePass(record->dialog);
    } else if (record->kind == kDialogItemHit &&
               (record->item == kCancelButton || record->item == kWindowCancel)) {
      Host().CloseDialog(record->dialog, kCancelButton);
    }
  } catch (...) {
  }
  return 0;
}

}  // namespace folio
