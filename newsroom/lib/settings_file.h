// Where a workstation keeps its settings: the folder "LayoutINI" in the Windows system folder, and in
// it the file the plug-in reads at start-up. The plug-in, the layout host that lays a workstation
// out, the companion programs and the browser workstation's server all find it here.
#ifndef FOLIOSET_NEWSROOM_LIB_SETTINGS_FILE_H_
#define FOLIOSET_NEWSROOM_LIB_SETTINGS_FILE_H_

#include <string>

namespace folio::newsroom {

// "C:\WINDOWS\system32\LayoutINI" (a Windows path; MapPath gives the Linux one).
std::string SettingsFolder();

// "C:\WINDOWS\system32\LayoutINI\KqVmrDezu_Flow.ini".
std::string SettingsFilePath();

}  // namespace folio::newsroom

#endif  // FOLIOSET_NEWSROOM_LIB_SETTINGS_FILE_H_
