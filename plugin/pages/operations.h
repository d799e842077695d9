// The pages area's operations that commands and raw messages lead to. Each answers a whole number
// (non-zero for success); none throws.
#ifndef FOLIOSET_PLUGIN_PAGES_OPERATIONS_H_
#define FOLIOSET_PLUGIN_PAGES_OPERATIONS_H_

#include <cstdint>
#include <string>

namespace folio {

namespace settings {
struct SettingKey;
}  // namespace settings

// The page switch: opens the page (edition code, physical page number, edition name as the "Multiple
// Page" settings record them) when the user may compose it and it can be taken, as the page dialog
// does, and runs the areas' hooks of an open. Non-zero when the page was opened and stamped; 0 after
// a message.
int32_t SwitchPage(const std::string& edition, const std::string& page, const std::string& editionName);
// Releases the page for production.
int32_t ReleasePage(uint32_t editionCode, uint32_t pageId);
// The center desk's release, with the document's path on the server.
int32_t CenterDeskReleasePage(uint32_t editionCode, uint32_t pageId, const std::string& serverPath);
// The e-paper command: EPS export, copy to the server, size check.
int32_t SavePageWithEps();
// The save-on-server command: copy to the server, give the page back, close the page state.
int32_t SavePageAndClose();
// The Copy Page and Import Page dialogs' companion program: the employee code written into
// "kel1.txt" in the folder folderKey names (the file replaced whole), then the program commandLineKey
// names started without waiting for it. Answers 0.
int32_t StartCompanionProgram(const settings::SettingKey& folderKey,
                              const settings::SettingKey& commandLineKey);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_OPERATIONS_H_
