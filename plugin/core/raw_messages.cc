// Raw window messages (event 10): the utility connections, the story palette toggle, the keyboard
// shortcuts, the save after a story box was deleted, and the click that flows a palette story.
#include <strings.h>

#include <string>

#include "plugin/ads/operations.h"
#include "plugin/base/state.h"
#include "plugin/core/db_lookups.h"
#include "plugin/core/dispatch.h"
#include "plugin/core/handlers.h"
#include "plugin/db/statement.h"
#include "plugin/pages/operations.h"
#include "plugin/pages/page_identity.h"
#include "plugin/pages/working_save.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/operations.h"
#include "plugin/tools/operations.h"
#include "win32/windows.h"

namespace folio {

namespace {

// Colour-scheme modes by arrow key (Shift + arrow).
enum ColourSchemeMode : int32_t {
  kSchemeCrosser = 0,       // Up
  kSchemeSubhead = 1,       // Right
  kSchemeBoxNewsBody = 3,   // Down
  kSchemeBoxNewsFrame = 4,  // Left
};

bool KeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

bool DocumentOpen() {
  int16_t index = -1;
  Host().GetFrontDocument(&index);
  return index >= 0;
}

// The front document is the current page of this plug-in, by its page record and its place on disk.
bool FrontIsPluginPage() {
  const CurrentPage& page = State().page;
  return DocumentOpen() && IsValidPage(page.editionCode, page.pageId) && IsInPageLocation();
}

// F2 closes the story palette; Ctrl+F2 opens it (closing it first when it was open). A palette whose
// document left the page location is closed.
void TogglePalette() {
  const PaletteState& palette = State().palette;
  if (palette.open && DocumentOpen() && !IsInPageLocation()) CloseStoryPalette();
  if (!KeyDown(VK_F2)) return;
  if (palette.open) CloseStoryPalette();
  if (KeyDown(VK_CONTROL) && !palette.open) OpenStoryPalette();
}

// Ctrl+Down: alternates between the two pages of the "Multiple Page" settings.
void SwitchPages() {
  if (OpenClipboard(static_cast<HWND>(State().binding.mainWindow))) {
    EmptyClipboard();
    CloseClipboard();
  }
  if (strcasecmp(settings::Read(settings::kMultiplePageMultiplePage).c_str(), "Y") != 0) return;
  if (FrontIsPluginPage()) return;
  DispatchState& d = State().dispatch;
  const bool first = ++d.pageSwitches % 2 == 1;
  std::string edition =
      settings::Read(first ? settings::kMultiplePageEdition1 : settings::kMultiplePageEdition2);
  std::string pageNumber =
      settings::Read(first ? settings::kMultiplePagePage1 : settings::kMultiplePagePage2);
  std::string editionName =
      settings::Read(first ? settings::kMultiplePageEditionName1 : settings::kMultiplePageEditionName2);
  // The switch checks the rights, takes the page, and after the open runs what every open runs.
  if (SwitchPage(edition, pageNumber, editionName) == 0) return;
  // A palette left open from the other page is reopened for this one.
  if (State().palette.open) CloseStoryPalette();
  OpenStoryPalette();
}

void StepColourScheme() {
  if (KeyDown(VK_RIGHT)) {
    ApplyColourScheme(kSchemeSubhead);
  } else if (KeyDown(VK_UP)) {
    ApplyColourScheme(kSchemeCrosser);
  } else if (KeyDown(VK_DOWN)) {
    ApplyColourScheme(kSchemeBoxNewsBody);
  } else if (KeyDown(VK_LEFT)) {
    ApplyColourScheme(kSchemeBoxNewsFrame);
  }
}

void DeleteKey() {
  if (!FrontIsPluginPage()) return;
  State().dispatch.deleting = true;
  if (Host().GetToolMode() != 0) return;
  BoxHandle box = Host().GetCurrentBox();
  if (box == 0 || IsStoryPaletteActive() || GetParent(GetForegroundWindow()) != nullptr) return;
  State().story.storyNotDeletable = false;
  CheckStoryRemoval(box);
}

void KeyDownMessage(const FolioRawMessage& message) {
  State().saving.savedByPlugin = false;
  const bool shift = KeyDown(VK_SHIFT);
  if (KeyDown(VK_CONTROL) && KeyDown(VK_DOWN) && Host().GetToolMode() == 0) SwitchPages();
  State().dispatch.shiftHeld = shift;
  if (shift && Host().GetToolMode() == 0 && State().story.colourSchemeReady) StepColourScheme();
  if (message.wParam == VK_DELETE || message.wParam == VK_BACK) DeleteKey();
}

void HandleRawMessage(const FolioRawMessage& message) {
  DispatchState& d = State().dispatch;
  d.lastMessage = message;
  if (!d.utilityConnectionsOpened) {
    d.utilityConnectionsOpened = true;
    db::OpenUtilityConnections();
  }
  TogglePalette();
  if (message.message == WM_KEYDOWN && !State().saving.saveInProgress) KeyDownMessage(message);
  if (d.saveDue) {
    SaveWhileWorking();
    d.saveDue = false;
  }
  if (message.message == WM_LBUTTONUP && IsPaletteStoryChosen()) {
    d.shiftHeld = KeyDown(VK_SHIFT);
    StartStoryFlowAtClick(message.pointX, message.pointY);
  }
}

}  // namespace

int32_t OnRawMessage(FolioEventRecord* record) {
  if (record != nullptr) HandleRawMessage(record->message);
  return 0;
}

}  // namespace folio
