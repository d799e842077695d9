// The plug-in's menus on the host's menu bar and the command each item carries.
#ifndef FOLIOSET_PLUGIN_CORE_MENUS_H_
#define FOLIOSET_PLUGIN_CORE_MENUS_H_

#include <cstddef>
#include <cstdint>

namespace folio {

// Every command, by its slot in State().core.menuIds. An item that stands in several layouts (or
// twice, as "Transfer Page on server" and "Page Save on server") carries one command.
enum class Command : uint8_t {
  kOpenPage,
  kImportPage,
  kCreateAdDummy,
  kSaveAdDummy,
  kFlowAdDummy,
  kFlowDummy,
  kOpenStoryPalette,
  kChangeColumn1,
  kChangeColumn1_5,
  kChangeColumn2,
  kChangeColumn2_5,
  kChangeColumn3,
  kChangeColumn3_5,
  kChangeColumn4,
  kChangeColumn4_5,
  kChangeColumn5,
  kChangeColumn6,
  kChangeColumn7,
  kChangeColumn8,
  kCreateTopLine,
  kCreateBottomLine,
  kCreateLeftLine,
  kCreateRightLine,
  kCreateCabinet,
  kCreateCaptionPhoto,
  kFitBoxToText,
  kFitBoxToImage,
  kAdjustColumn1,
  kAdjustColumn2,
  kAdjustColumn3,
  kAdjustColumn4,
  kAdjustColumn5,
  kAdjustColumn6,
  kAdjustColumn7,
  kAdjustColumn8,
  kContinueStory,
  kPagePass,
  kCopyPage,
  kCreateBoxNews,
  kDiscontinueNews,
  kPageRelease,
  kCenterDeskPageRelease,
  kSaveTemplate,
  kModifyTemplate,
  kPrintDocument,
  kEpaper,
  kScriba,
  kPageTransfer,
  kCopyCenterPage,
  kTransferPageOnServer,
  kCount
};
inline constexpr size_t kCommandCount = static_cast<size_t>(Command::kCount);

// The command id the host knows a command by (from State().core.menuIds).
uint16_t CommandId(Command command);
// The command carrying a host command id. False for an id that is not the plug-in's.
bool CommandForId(uint16_t id, Command* command);

// Builds the plug-in's menus on the main window's menu bar (event 7): the release layout, or the
// nested or flat layout, by the settings and the user's rights.
void BuildMenus();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_MENUS_H_
