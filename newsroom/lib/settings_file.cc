/*
 * Builds the workstation settings paths from the Windows system folder, with the settings file
 * inside its LayoutINI folder.
 */
#include "newsroom/lib/settings_file.h"

#include "win32/windows.h"

namespace folio::newsroom {

std::string SettingsFolder() {
  char system[MAX_PATH] = {};
  GetSystemDirectoryA(system, sizeof system);
  return std::string(system) + "\\LayoutINI";
}

// Built on SettingsFolder, so the file always sits in that folder.
std::string SettingsFilePath() { return SettingsFolder() + "\\KqVmrDezu_Flow.ini"; }

}  // namespace folio::newsroom
