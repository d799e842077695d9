// What the companion programs and the browser workstation's server read from a workstation: its
// settings file (the one the plug-in reads) and the folders the settings name, mapped onto the
// workstation root by the platform layer. One place, so that every program finds the same files.
#ifndef FOLIOSET_COMPANIONS_OVERVIEW_WORKSTATION_SETTINGS_H_
#define FOLIOSET_COMPANIONS_OVERVIEW_WORKSTATION_SETTINGS_H_

#include <string>

namespace folio::companions {

// The settings file of a workstation, as a Windows path.
inline constexpr const char* kSettingsFile = "C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini";

// A value of the settings file (section and key case-insensitive, as the plug-in reads them).
std::string ReadSetting(const std::string& section, const std::string& key, const std::string& fallback);

// The server page location ("TEMPLATE LOCATION"/"PageLocationServer"), without a trailing "\".
std::string ServerPageLocation();

// The previews folder on the server drive: "PAGE IMAGES"/"PreviewLocation" when set, otherwise the
// folder "Previews" beside the server page location ("s:\Layoutpages" -> "s:\Previews").
std::string PreviewLocation();

// How the newsroom database is reached: the DSN and the log-in of the settings' "Database Connection".
struct DatabaseLogin {
  std::string dsn, user, password;
};
DatabaseLogin DatabaseLoginFromSettings();

}  // namespace folio::companions

#endif  // FOLIOSET_COMPANIONS_OVERVIEW_WORKSTATION_SETTINGS_H_
