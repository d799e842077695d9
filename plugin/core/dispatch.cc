// Menu command dispatch (event 9).
#include "plugin/core/dispatch.h"

#include <strings.h>

#include <string>

#include "plugin/ads/operations.h"
#include "plugin/base/binding.h"
#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/safe_paths.h"
#include "plugin/base/state.h"
#include "plugin/core/db_lookups.h"
#include "plugin/core/handlers.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/working_save.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "plugin/tools/operations.h"
#include "plugin/tools/rules.h"
#include "win32/windows.h"

namespace folio {

namespace {

using namespace dialogs;

// Message-box titles for the box-selection check; the cabinet commands use the third.
constexpr const char* kNoBoxTitle = "No Box is Selected";
constexpr const char* kInformationTitle = "Information";
constexpr const char* kCabinetTitle = "FolioSet Ver(2.0)";

// The dialog instance and the host's result are both discarded, so a dialog that does not open is
// not reported.
void OpenDialog(Slot dialog) {
  int32_t instance = 0;
  Host().OpenPluginDialog(State().binding.pluginBaseId + dialog, 0, &instance);
}

// index starts at -1 and counts as no document unless the host sets a front index of 0 or more.
bool DocumentOpen() {
  int16_t index = -1;
  Host().GetFrontDocument(&index);
  return index >= 0;
}

// How a column change is followed up on a crosser when Shift was held: no follow-up, the factor
// "Box Width" / column width, or the factor 1.
enum class CrosserFollowUp { kNone, kBoxWidth, kUnit };

// One column-change command: the column count passed to ChangeColumn and the crosser follow-up it
// may get.
struct ColumnChange {
  Command command;
  double columns;
  CrosserFollowUp followUp;
};

// Searched in a linear scan by RunCommand and CrosserFollowUpFactor; for example, kChangeColumn4
// changes to 4 columns and follows up with the Box Width factor.
constexpr ColumnChange kColumnChanges[] = {
    {Command::kChangeColumn1, 1, CrosserFollowUp::kNone},
    {Command::kChangeColumn1_5, 1.5, CrosserFollowUp::kNone},
    {Command::kChangeColumn2, 2, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn2_5, 2.5, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn3, 3, CrosserFollowUp::kUnit},
    {Command::kChangeColumn3_5, 3.5, CrosserFollowUp::kUnit},
    {Command::kChangeColumn4, 4, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn4_5, 4.5, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn5, 5, CrosserFollowUp::kUnit},
    {Command::kChangeColumn6, 6, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn7, 7, CrosserFollowUp::kBoxWidth},
    {Command::kChangeColumn8, 8, CrosserFollowUp::kBoxWidth},
};

// Order: a box must be selected, the column change runs, then the crosser is resized only when a
// factor exists. For example, kChangeColumn2 with Shift held, Box Width 20 and column width 4
// gives ResizeCrosser(box, 5) and then StepCrosserPosition(1).
void RunColumnChange(const ColumnChange& change) {
  BoxHandle box = 0;
  if (!CheckBoxSelected(kNoBoxTitle, &box)) return;
  ChangeColumn(change.columns);
  double factor = 0;
  if (!CrosserFollowUpFactor(change.command, &factor)) return;
  // The current box is asked of the host again here, after ChangeColumn has run.
  ResizeCrosser(Host().GetCurrentBox(), factor);
  StepCrosserPosition(1);
}

// Rules along one side of the selected box, from the "Story Rule" settings.
void RunRule(int32_t (*createLine)(BoxHandle, double, double, bool)) {
  BoxHandle box = 0;
  if (!CheckBoxSelected(kNoBoxTitle, &box)) return;
  // Width, distance and whether the rule is extended all come from the settings, read fresh on
  // each command.
  tools::RuleSettings rule = tools::ReadRuleSettings();
  createLine(box, rule.width, rule.distance, rule.extended);
}

// withHead is 1 for Create Cabinet and 0 for Create Caption Photo. The box selected before
// CreateCabinet runs is selected again afterwards.
void RunCabinet(int32_t withHead) {
  BoxHandle box = 0;
  if (!CheckBoxSelected(kCabinetTitle, &box)) return;
  CreateCabinet(withHead);
  Host().SelectBox(box);
}

void RunAdjustColumn(int32_t columns) {
  BoxHandle box = 0;
  if (CheckBoxSelected(kNoBoxTitle, &box)) AdjustColumn(columns);
}

void RunFlowAdDummy() {
  if (!CheckPageOpen()) return;
  std::string folder = settings::Read(settings::kAdDummySettingsReferenceFileLocationV2);
  std::string name, path;
  GetDocumentPath(&name, &path);
  // The last four characters are cut off the document name and ".txt" is added, so "page7.doc"
  // looks for "page7.txt" in the ad dummy folder. Names shorter than 5 characters end the command
  // without a message.
  if (name.size() < 5) return;
  std::string adDummyPath = PathUnder(folder, {name.substr(0, name.size() - 4) + ".txt"});
  // An empty result from PathUnder ends the command silently.
  if (adDummyPath.empty()) return;
  // Page state is reloaded before the document and page-open checks, so they see the current page.
  LoadPageState();
  if (!DocumentOpen() || !State().pages.pageOpen) {
    ShowMessage("Please Open A document First.", "Message");
    return;
  }
  const CurrentPage& page = State().page;
  // The page id is turned into text and back into a logical page number before the ads are flowed.
  FlowAds(adDummyPath, LogicalPageNumber(page.editionCode, std::to_string(page.pageId)));
}

void RunOpenStoryPalette() {
  // Startup settings are read again on every palette open, before any check.
  settings::ReadStartupSettings();
  if (State().palette.open) {
    ShowMessage("Story Palette is Already open. First Close It", "Error");
    return;
  }
  LoadPageState();
  const CurrentPage& page = State().page;
  // An invalid page or a front document outside the page location ends the command without a
  // message.
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return;
  // A page that is not marked open still passes when a box is selected.
  if (!State().pages.pageOpen && Host().GetCurrentBox() == 0) {
    ShowMessage("Please Open A Page", "");
    return;
  }
  OpenStoryPalette();
}

void RunContinueStory() {
  BoxHandle box = 0;
  // The checks short-circuit, so the box check and its message come only after the page-open check
  // passes.
  if (!CheckPageOpen() || !CheckBoxSelected(kInformationTitle, &box)) return;
  Host().RunPluginDialog(State().binding.pluginBaseId + kContinueStorySlot, 0, 0);
}

void RunPagePass() {
  if (!State().pages.pageOpen) {
    ShowMessage("Please Open a Valid Page.", "Page Pass Open Page");
    return;
  }
  // The location check runs before the identity check, and only the identity check shows a
  // message.
  if (!CheckPageLocation() || !CheckPageIdentity()) return;
  OpenDialog(kPagePassSlot);
}

void RunPageRelease(bool centerDesk) {
  if (!CheckPageOpen() || !CheckPageIdentity() || !CheckPageLocation()) return;
  const CurrentPage& page = State().page;
  if (centerDesk) {
    std::string name, path;
    GetDocumentPath(&name, &path);
    // The release path is the startup page location server text with the document name appended.
    CenterDeskReleasePage(page.editionCode, page.pageId, State().startup.pageLocationServer + name);
  } else {
    ReleasePage(page.editionCode, page.pageId);
  }
  Host().Refresh();
}

void RunScriba() {
  std::string program = settings::Read(settings::kTemplateLocationScribaPath);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Started without arguments and not waited for; a program that cannot be started says nothing.
  if (CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    // Both handles are closed at once because the program is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

void RunPageTransfer() {
  std::string name, path;
  // A non-zero return from GetDocumentPath, or an empty path, counts as no document.
  if (GetDocumentPath(&name, &path) != 0 || path.empty()) {
    ShowMessage("No Document is open. Please open a docment", "Warning");
    return;
  }
  if (!IsInPageLocation()) {
    ShowMessage("This is not a valid Page.", "Warning");
    return;
  }
  OpenDialog(kPageTransferSlot);
}

}  // namespace

// Finds the command in kColumnChanges; commands with no entry or a kNone follow-up get no factor.
bool CrosserFollowUpFactor(Command command, double* factor) {
  const ColumnChange* change = nullptr;
  for (const ColumnChange& c : kColumnChanges) {
    if (c.command == command) change = &c;
  }
  if (change == nullptr || change->followUp == CrosserFollowUp::kNone) return false;
  // Shift must have been down, as recorded in dispatch state, and a box must be selected.
  if (!State().dispatch.shiftHeld || Host().GetCurrentBox() == 0) return false;
  *factor = 1;
  if (change->followUp == CrosserFollowUp::kBoxWidth) {
    // Without a column width there is no factor to resize by: the follow-up is left out.
    double columnWidth = State().startup.columnWidth;
    if (columnWidth <= 0) return false;
    *factor = settings::ReadNumber(settings::kCrosserSettingsBoxWidth) / columnWidth;
  }
  return true;
}

bool CheckPageOpen() {
  if (State().pages.pageOpen) return true;
  ShowMessage("Please Open A Page.", "");
  return false;
}

bool CheckDocumentOpen() {
  if (DocumentOpen()) return true;
  ShowMessage("Please Open A document First.", "Message");
  return false;
}

bool CheckPageIdentity() {
  const CurrentPage& page = State().page;
  if (IsValidPage(page.editionCode, page.pageId)) return true;
  // Only used for the message; the page id goes through LogicalPageNumber as text.
  int32_t logicalPage = LogicalPageNumber(page.editionCode, std::to_string(page.pageId));
  std::string text = "This Page is Not The Valid Page " + std::to_string(logicalPage) + " of " +
                     std::to_string(page.editionCode) + " Edition";
  ShowMessage(text.c_str(), "ValidPage");
  return false;
}

bool CheckPageLocation() { return IsInPageLocation(); }

bool CheckBoxSelected(const char* title, BoxHandle* box) {
  *box = Host().GetCurrentBox();
  if (*box != 0) return true;
  ShowMessage("Please Select A Box.", title);
  return false;
}

void OpenStoryPalette() {
  PaletteState& palette = State().palette;
  // Receives the host's dialog instance, which is kept so CloseStoryPalette can close that window.
  int32_t instance = 0;
  // A palette the host could not open is not marked open, or it could never be opened again.
  if (Host().OpenPluginDialog(State().binding.pluginBaseId + kStoryPaletteSlot, 0, &instance) == 0) return;
  palette.dialog = instance;
  palette.open = true;
}

void CloseStoryPalette() {
  PaletteState& palette = State().palette;
  // The state is cleared even when the window is already gone, so a later open is not refused as
  // "Already open".
  if (palette.dialog != 0 && Host().IsDialogOpen(palette.dialog)) Host().CloseDialog(palette.dialog, 0);
  palette.dialog = 0;
  palette.open = false;
}

// Column changes are matched through kColumnChanges first, so the switch needs no case for them.
// Any command the switch does not name falls to default and does nothing.
void RunCommand(Command command) {
  for (const ColumnChange& change : kColumnChanges) {
    if (change.command == command) return RunColumnChange(change);
  }
  BoxHandle box = 0;
  switch (command) {
    case Command::kOpenPage:
      return OpenDialog(kOpenPageSlot);
    case Command::kImportPage:
      return OpenDialog(kImportPageSlot);
    case Command::kCreateAdDummy:
      if (CheckPageOpen() && CheckPageIdentity()) OpenDialog(kCreateAdDummySlot);
      return;
    case Command::kSaveAdDummy:
      if (CheckDocumentOpen()) OpenDialog(kSaveAdDummySlot);
      return;
    case Command::kFlowAdDummy:
      return RunFlowAdDummy();
    case Command::kFlowDummy:
      if (CheckPageOpen()) OpenDialog(kFlowDummySlot);
      return;
    case Command::kOpenStoryPalette:
      return RunOpenStoryPalette();
    case Command::kCreateTopLine:
      return RunRule(&CreateTopLine);
    case Command::kCreateBottomLine:
      return RunRule(&CreateBottomLine);
    case Command::kCreateLeftLine:
      return RunRule(&CreateLeftLine);
    case Command::kCreateRightLine:
      return RunRule(&CreateRightLine);
    case Command::kCreateCabinet:
      return RunCabinet(1);
    case Command::kCreateCaptionPhoto:
      return RunCabinet(0);
    case Command::kFitBoxToText:
      if (CheckBoxSelected(kNoBoxTitle, &box)) FitBoxToText(box);
      return;
    case Command::kFitBoxToImage:
      if (CheckBoxSelected(kNoBoxTitle, &box)) FitBoxToImage();
      return;
    case Command::kAdjustColumn1:
    case Command::kAdjustColumn2:
    case Command::kAdjustColumn3:
    case Command::kAdjustColumn4:
    case Command::kAdjustColumn5:
    case Command::kAdjustColumn6:
    case Command::kAdjustColumn7:
    case Command::kAdjustColumn8:
      // Assumes kAdjustColumn1 through kAdjustColumn8 are consecutive in the enum; kAdjustColumn3
      // gives 3 - 1 + 1 = 3 columns.
      return RunAdjustColumn(static_cast<int32_t>(command) - static_cast<int32_t>(Command::kAdjustColumn1) +
                             1);
    case Command::kContinueStory:
      return RunContinueStory();
    case Command::kPagePass:
      return RunPagePass();
    case Command::kCopyPage:
      return OpenDialog(kCopyPageSlot);
    case Command::kCreateBoxNews:
      if (CheckBoxSelected(kInformationTitle, &box)) CreateBoxNews(box);
      return;
    case Command::kDiscontinueNews:
      DiscontinueStory();
      return;
    case Command::kPageRelease:
      return RunPageRelease(false);
    case Command::kCenterDeskPageRelease:
      return RunPageRelease(true);
    case Command::kSaveTemplate:
      if (DocumentOpen()) {
        OpenDialog(kSaveTemplateSlot);
      } else {
        ShowMessage("No Document is Opened", "Error");
      }
      return;
    case Command::kModifyTemplate:
      return OpenDialog(kModifyTemplateSlot);
    case Command::kPrintDocument:
      // The palette counter is reset even when no document is open and nothing prints.
      State().palette.counter = 0;
      if (DocumentOpen()) Host().PrintFrontDocument(1, 0, 0);
      return;
    case Command::kEpaper:
      // Runs with no page or document check.
      SavePageWithEps();
      return;
    case Command::kScriba:
      return RunScriba();
    case Command::kPageTransfer:
      return RunPageTransfer();
    case Command::kCopyCenterPage:
      return OpenDialog(kCopyCenterPageSlot);
    case Command::kTransferPageOnServer:
      // The save keeps the page held (a host save would give it back before the copy is known to be
      // on the server); the transfer gives it back once it is there. A save that failed sends nothing.
      if (DocumentOpen() && SaveWhileWorking() > 0) SavePageAndClose();
      return;
    default:
      return;
  }
}

int32_t OnMenuCommand(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  Command command;
  // Only the low 16 bits of item are matched against the menu ids; unknown ids and a null record
  // are ignored, and 0 is returned in every case.
  if (CommandForId(static_cast<uint16_t>(record->item & 0xFFFF), &command)) RunCommand(command);
  return 0;
}

}  // namespace folio
