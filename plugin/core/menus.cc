// Menu building (event 7). The layouts:
//   release  RELEASEXNT = "Y": one pop-up with "Open &Page" and "&Import Page";
//   nested   "Layout Menu Setting" other than "0": one pop-up "&Folioset Pagination" holding the groups;
//   flat     "Layout Menu Setting" = "0": each group its own pop-up on the bar.
// "&Save Template" always stands on the bar itself, and only for group "3".
#include "plugin/core/menus.h"

#include <strings.h>

#include <string>

#include "plugin/base/state.h"
#include "plugin/core/db_lookups.h"
#include "plugin/core/handlers.h"
#include "plugin/db/rights.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

// CommandId indexes menuIds by a command's enum value, so the array needs at least one slot per
// command.
static_assert(kCommandCount <= std::tuple_size_v<decltype(CoreState::menuIds)>,
              "every command needs one of the ids obtained at start-up");

namespace {

// SetMenuItemInfoA is given the 32-bit structure's size and the id mask, the item by position.
constexpr UINT kMenuItemInfoSize = 44;

// One menu entry: its label, where "&" marks the access key and "&&" shows a literal ampersand,
// and the command whose start-up id it gets.
struct Item {
  const char* text;
  Command command;
};

enum class Layout { kNested, kFlat };

const Item kAdDummyItems[] = {
    {"&Create Ad Dummy", Command::kCreateAdDummy},
    {"&Save Ad Dummy", Command::kSaveAdDummy},
    {"&Flow Ad Dummy", Command::kFlowAdDummy},
};

const Item kChangeColumnItems[] = {
    {"&One column", Command::kChangeColumn1},   {"One && &Half column", Command::kChangeColumn1_5},
    {"&Two Column", Command::kChangeColumn2},   {"T&wo && Half column", Command::kChangeColumn2_5},
    {"Th&ree column", Command::kChangeColumn3}, {"Thr&ee && Half column", Command::kChangeColumn3_5},
    {"&Four column", Command::kChangeColumn4},  {"fo&ur && Half column", Command::kChangeColumn4_5},
    {"F&ive Column", Command::kChangeColumn5},  {"S&ix Column", Command::kChangeColumn6},
    {"S&even Column", Command::kChangeColumn7}, {"E&ight Column", Command::kChangeColumn8},
};

const Item kEditorialItems[] = {
    {"Create &Top Line", Command::kCreateTopLine},   {"Create &Bottom Line", Command::kCreateBottomLine},
    {"Create &Left Line", Command::kCreateLeftLine}, {"Create &Right Line", Command::kCreateRightLine},
    {"Create Cabinet", Command::kCreateCabinet},     {"Create Caption Photo", Command::kCreateCaptionPhoto},
    {"&Fit Box To Text", Command::kFitBoxToText},    {"&Fit Box To Image", Command::kFitBoxToImage},
};

const Item kAdjustColumnItems[] = {
    {"&One column", Command::kAdjustColumn1},   {"&Two Column", Command::kAdjustColumn2},
    {"&Three column", Command::kAdjustColumn3}, {"&Four column", Command::kAdjustColumn4},
    {"&Five column", Command::kAdjustColumn5},  {"&Six column", Command::kAdjustColumn6},
    {"&Seven column", Command::kAdjustColumn7}, {"&Eight column", Command::kAdjustColumn8},
};

const Item kStoryUtilityItems[] = {
    {"&Continue Story", Command::kContinueStory},
    {"&Page Pass", Command::kPagePass},
    {"&Copy Page", Command::kCopyPage},
    {"&Create Box News", Command::kCreateBoxNews},
    {"&Discontinue News", Command::kDiscontinueNews},
    {"&Page Release", Command::kPageRelease},
};

const Item kSaveTemplateItems[] = {
    {"&Save", Command::kSaveTemplate},
    {"&Modify", Command::kModifyTemplate},
};

constexpr Item kOpenPageItem = {"Open &Page", Command::kOpenPage};
constexpr Item kImportPageItem = {"&Import Page", Command::kImportPage};
constexpr Item kEpaperItem = {"Epaper", Command::kEpaper};
constexpr Item kTransferOnServerItem = {"Transfer Page on server", Command::kTransferPageOnServer};
// Same command as the item above; the nested layout puts that one in "Transfer Page", and the flat
// layout puts this one in its own pop-up on the bar.
constexpr Item kSaveOnServerItem = {"Page Save on server", Command::kTransferPageOnServer};

// The item is appended with id 0 and then given its command's id by position, using the last index
// (item count - 1).
void AppendItem(HMENU menu, const Item& item) {
  AppendMenuA(menu, MF_STRING, 0, item.text);
  MENUITEMINFOA info{};
  info.cbSize = kMenuItemInfoSize;
  info.fMask = MIIM_ID;
  info.wID = CommandId(item.command);
  // TRUE makes the second argument a position rather than an item id.
  SetMenuItemInfoA(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), TRUE, &info);
}

template <size_t N>
void AppendItems(HMENU menu, const Item (&items)[N]) {
  for (const Item& item : items) AppendItem(menu, item);
}

// Once appended, the pop-up belongs to the parent menu; the handle is returned so items can be
// added to it.
HMENU AppendPopup(HMENU parent, const char* title) {
  HMENU popup = CreatePopupMenu();
  AppendMenuA(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
  return popup;
}

// Release layout: only opening and importing pages are offered.
void BuildReleaseLayout(HMENU bar) {
  HMENU popup = AppendPopup(bar, "&Folio Set(Ver 2.0)");
  AppendItem(popup, kOpenPageItem);
  AppendItem(popup, kImportPageItem);
}

// Nested: every group but "&Save Template" inside one pop-up on the bar.
void BuildGroups(HMENU bar, Layout layout) {
  const bool nested = layout == Layout::kNested;
  HMENU groups = nested ? AppendPopup(bar, "&Folioset Pagination") : bar;

  // The same ad dummy group gets a different label and access key in each layout.
  AppendItems(AppendPopup(groups, nested ? "&A&D Dummy" : "a&D Dummy"), kAdDummyItems);

  HMENU pagination = AppendPopup(groups, nested ? "Folioset &Pagination" : "&Folio Set(Ver 2.0)");
  AppendItem(pagination, {"&Flow Dummy", Command::kFlowDummy});
  AppendItem(pagination, {"&Open Story Palette", Command::kOpenStoryPalette});
  AppendItem(pagination, kOpenPageItem);
  // The flat layout always shows Import Page; the nested one shows it only when Autoimport is "N".
  if (!nested || settings::Read(settings::kDatabaseConnectionAutoimport) == "N") {
    AppendItem(pagination, kImportPageItem);
  }

  AppendItems(AppendPopup(groups, "&Change Column"), kChangeColumnItems);
  AppendItems(AppendPopup(groups, "edi&Torial Utilities"), kEditorialItems);
  AppendItems(AppendPopup(groups, "&Adjust Column"), kAdjustColumnItems);

  HMENU storyUtilities = AppendPopup(groups, "st&Ory Utilities");
  AppendItems(storyUtilities, kStoryUtilityItems);
  if (MayReleaseForCentreDesk()) {
    AppendItem(storyUtilities, {"&Center Desk Page Release", Command::kCenterDeskPageRelease});
  }

  // Goes on the bar in both layouts, and only when MaySaveTemplates allows it.
  if (MaySaveTemplates()) AppendItems(AppendPopup(bar, "&Save Template"), kSaveTemplateItems);

  HMENU print = AppendPopup(groups, "P&rint");
  AppendItem(print, {"P&rint Document", Command::kPrintDocument});
  // Nested puts Epaper straight into the pagination pop-up next to "Print"; flat puts it inside
  // "Print".
  AppendItem(nested ? groups : print, kEpaperItem);

  AppendItem(AppendPopup(groups, "Scriba"), {"Scriba", Command::kScriba});

  HMENU transfer = AppendPopup(groups, "Transfer Page");
  AppendItem(transfer, {"Page Transfer", Command::kPageTransfer});
  AppendItem(transfer, {"&Copy Center Page", Command::kCopyCenterPage});
  if (nested) {
    AppendItem(transfer, kTransferOnServerItem);
  } else {
    AppendItem(AppendPopup(bar, "Page Save on server"), kSaveOnServerItem);
  }
}

}  // namespace

// Before login the ids have not been obtained from the host, so the value returned then is
// whatever the slot holds.
uint16_t CommandId(Command command) { return State().core.menuIds[static_cast<size_t>(command)]; }

// Linear scan; the first slot holding the id gives the command, its index cast back to Command.
bool CommandForId(uint16_t id, Command* command) {
  if (id == 0) return false;  // the ids are not obtained before a login
  const auto& ids = State().core.menuIds;
  for (size_t i = 0; i < kCommandCount; ++i) {
    if (ids[i] == id) {
      *command = static_cast<Command>(i);
      return true;
    }
  }
  return false;
}

void BuildMenus() {
  // The host's main window owns the menu bar and, from now on, every message box.
  State().binding.mainWindow = Host().GetMainWindow();
  HWND window = static_cast<HWND>(State().binding.mainWindow);
  HMENU bar = GetMenu(window);
  // A bar is created and attached only when the window has none.
  if (bar == nullptr) {
    bar = CreateMenu();
    SetMenu(window, bar);
  }
  if (settings::Read(settings::kDatabaseConnectionReleasexnt) == "Y") {
    BuildReleaseLayout(bar);
  } else {
    // Any value other than "0" gives the nested layout.
    bool nested = strcasecmp(State().startup.layoutMenuSetting.c_str(), "0") != 0;
    BuildGroups(bar, nested ? Layout::kNested : Layout::kFlat);
  }
  // Redraws the bar so the appended pop-ups show.
  DrawMenuBar(window);
}

// Rebuilds the menus on every menu-setup event and always returns 0.
int32_t OnMenuSetup(FolioEventRecord*) {
  BuildMenus();
  return 0;
}

}  // namespace folio
