// Menu command dispatch (event 9).
#include "plugin/core/dispatch.h"

#include <strings.h>

#include <string>

#include "platform/control.h"
#include "plugin/ads/operations.h"
#include "plugin/base/binding.h"
#include "plugin/base/state.h"
#include "plugin/core/db_lookups.h"
#include "plugin/core/handlers.h"
#include "plugin/db/statement.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_identity.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "plugin/tools/operations.h"
#include "win32/windows.h"

namespace folio {

namespace {

// The plug-in's dialogs and palettes, at the plug-in's base id + N.
enum PluginDialog : int32_t {
  kOpenPageDialog = 3,
  kStoryPalette = 4,
  kSaveTemplateDialog = 5,
  kModifyTemplateDialog = 6,
  kCopyPageDialog = 7,
  kFlowDummyDialog = 9,
  kContinueStoryDialog = 10,
  kCreateAdDummyDialog = 12,
  kSaveAdDummyDialog = 13,
  kPagePassDialog = 14,
  kImportPageDialog = 18,
  kPageTransferDialog = 19,
  kCopyCenterPageDialog = 20,
};

constexpr const char* kNoBoxTitle = "No Box is Selected";
constexpr const char* kInformationTitle = "Information";
constexpr const char* kCabinetTitle = "FolioSet Ver(2.0)";

void Message(const char* text, const char* title) { MessageBoxA(platform::MainWindow(), text, title, MB_OK); }

void OpenDialog(PluginDialog dialog) {
  int32_t instance = 0;
  Host().OpenPluginDialog(State().core.pluginBaseId + dialog, 0, &instance);
}

bool DocumentOpen() {
  int16_t index = -1;
  Host().GetFrontDocument(&index);
  return index >= 0;
}

// How a column change is followed up on a crosser when Shift was held: no follow-up, the factor
// "Box Width" / column width, or the factor 1.
enum class CrosserFollowUp { kNone, kBoxWidth, kUnit };

struct ColumnChange {
  Command command;
  double columns;
  CrosserFollowUp followUp;
};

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

void RunColumnChange(const ColumnChange& change) {
  BoxHandle box = 0;
  if (!CheckBoxSelected(kNoBoxTitle, &box)) return;
  ChangeColumn(change.columns);
  double factor = 0;
  if (!CrosserFollowUpFactor(change.command, &factor)) return;
  ResizeCrosser(Host().GetCurrentBox(), factor);
  StepCrosserPosition(1);
}

// Rules along one side of the selected box, from the "Story Rule" settings.
void RunRule(int32_t (*createLine)(BoxHandle, double, double, bool)) {
  BoxHandle box = 0;
  if (!CheckBoxSelected(kNoBoxTitle, &box)) return;
  double distance = settings::ReadNumber(settings::kStoryRuleRuleDistance);
  double width = settings::ReadNumber(settings::kStoryRuleRuleWidth);
  bool extended = strcasecmp(settings::Read(settings::kStoryRuleAdrule).c_str(), "yes") == 0;
  createLine(box, width, distance, extended);
}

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
  if (name.size() < 5) return;
  std::string adDummyPath = folder + "\\" + name.substr(0, name.size() - 4) + ".txt";
  LoadPageState();
  RemovePreviousAdBoxes();
  if (!DocumentOpen() || !State().flags.pageOpen) {
    Message("Please Open A document First.", "Message");
    return;
  }
  const CurrentPage& page = State().page;
  FlowAds(adDummyPath, LogicalPageNumber(page.editionCode, std::to_string(page.pageId)));
}

void RunOpenStoryPalette() {
  settings::ReadStartupSettings();
  if (State().flags.paletteOpen) {
    Message("Story Palette is Already open. First Close It", "Error");
    return;
  }
  LoadPageState();
  const CurrentPage& page = State().page;
  if (!IsValidPage(page.editionCode, page.pageId) || !IsInPageLocation()) return;
  if (!State().flags.pageOpen && Host().GetCurrentBox() == 0) {
    Message("Please Open A Page", "");
    return;
  }
  OpenStoryPalette();
}

void RunContinueStory() {
  BoxHandle box = 0;
  if (!CheckPageOpen() || !CheckBoxSelected(kInformationTitle, &box)) return;
  Host().RunPluginDialog(State().core.pluginBaseId + kContinueStoryDialog, 0, 0);
}

void RunPagePass() {
  if (!State().flags.pageOpen) {
    Message("Please Open a Valid Page.", "Page Pass Open Page");
    return;
  }
  if (!CheckPageLocation() || !CheckPageIdentity()) return;
  OpenDialog(kPagePassDialog);
}

void RunPageRelease(bool centerDesk) {
  if (!CheckPageOpen() || !CheckPageIdentity() || !CheckPageLocation()) return;
  const CurrentPage& page = State().page;
  if (centerDesk) {
    std::string name, path;
    GetDocumentPath(&name, &path);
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
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

void RunPageTransfer() {
  std::string name, path;
  if (GetDocumentPath(&name, &path) != 0 || path.empty()) {
    Message("No Document is open. Please open a docment", "Warning");
    return;
  }
  if (!IsInPageLocation()) {
    Message("This is not a valid Page.", "Warning");
    return;
  }
  OpenDialog(kPageTransferDialog);
}

}  // namespace

bool CrosserFollowUpFactor(Command command, double* factor) {
  const ColumnChange* change = nullptr;
  for (const ColumnChange& c : kColumnChanges) {
    if (c.command == command) change = &c;
  }
  if (change == nullptr || change->followUp == CrosserFollowUp::kNone) return false;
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
  if (State().flags.pageOpen) return true;
  Message("Please Open A Page.", "");
  return false;
}

bool CheckDocumentOpen() {
  if (DocumentOpen()) return true;
  Message("Please Open A document First.", "Message");
  return false;
}

bool CheckPageIdentity() {
  const CurrentPage& page = State().page;
  if (IsValidPage(page.editionCode, page.pageId)) return true;
  int32_t logicalPage = LogicalPageNumber(page.editionCode, std::to_string(page.pageId));
  std::string text = "This Page is Not The Valid Page " + std::to_string(logicalPage) + " of " +
                     std::to_string(page.editionCode) + " Edition";
  Message(text.c_str(), "ValidPage");
  return false;
}

bool CheckPageLocation() { return IsInPageLocation(); }

bool CheckBoxSelected(const char* title, BoxHandle* box) {
  *box = Host().GetCurrentBox();
  if (*box != 0) return true;
  Message("Please Select A Box.", title);
  return false;
}

void OpenStoryPalette() {
  SharedFlags& flags = State().flags;
  int32_t instance = 0;
  // A palette the host could not open is not marked open, or it could never be opened again.
  if (Host().OpenPluginDialog(State().core.pluginBaseId + kStoryPalette, 0, &instance) == 0) return;
  flags.paletteDialog = instance;
  flags.paletteOpen = true;
}

void CloseStoryPalette() {
  SharedFlags& flags = State().flags;
  if (flags.paletteDialog != 0 && Host().IsDialogOpen(flags.paletteDialog))
    Host().CloseDialog(flags.paletteDialog, 0);
  flags.paletteDialog = 0;
  flags.paletteOpen = false;
}

void RunCommand(Command command) {
  for (const ColumnChange& change : kColumnChanges) {
    if (change.command == command) return RunColumnChange(change);
  }
  BoxHandle box = 0;
  switch (command) {
    case Command::kOpenPage:
      return OpenDialog(kOpenPageDialog);
    case Command::kImportPage:
      return OpenDialog(kImportPageDialog);
    case Command::kCreateAdDummy:
      if (CheckPageOpen() && CheckPageIdentity()) OpenDialog(kCreateAdDummyDialog);
      return;
    case Command::kSaveAdDummy:
      if (CheckDocumentOpen()) OpenDialog(kSaveAdDummyDialog);
      return;
    case Command::kFlowAdDummy:
      return RunFlowAdDummy();
    case Command::kFlowDummy:
      if (CheckPageOpen()) OpenDialog(kFlowDummyDialog);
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
      return RunAdjustColumn(static_cast<int32_t>(command) - static_cast<int32_t>(Command::kAdjustColumn1) +
                             1);
    case Command::kContinueStory:
      return RunContinueStory();
    case Command::kPagePass:
      return RunPagePass();
    case Command::kCopyPage:
      return OpenDialog(kCopyPageDialog);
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
        OpenDialog(kSaveTemplateDialog);
      } else {
        Message("No Document is Opened", "Error");
      }
      return;
    case Command::kModifyTemplate:
      return OpenDialog(kModifyTemplateDialog);
    case Command::kPrintDocument:
      State().flags.paletteCounter = 0;
      if (DocumentOpen()) Host().PrintFrontDocument(1, 0, 0);
      return;
    case Command::kEpaper:
      SavePageWithEps();
      return;
    case Command::kScriba:
      return RunScriba();
    case Command::kPageTransfer:
      return RunPageTransfer();
    case Command::kCopyCenterPage:
      return OpenDialog(kCopyCenterPageDialog);
    case Command::kTransferPageOnServer:
      if (DocumentOpen()) {
        Host().SaveFrontDocument();
        SavePageAndClose();
      }
      return;
    default:
      return;
  }
}

int32_t OnMenuCommand(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    db::CommandScope scope;  // the database is opened again at most once per command
    Command command;
    if (CommandForId(static_cast<uint16_t>(record->item & 0xFFFF), &command)) RunCommand(command);
  } catch (...) {
    // Nothing may reach the host; the command is simply not completed.
  }
  return 0;
}

}  // namespace folio
