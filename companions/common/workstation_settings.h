// The workstation's settings file as every companion program and the browser workstation's server
// read it: the file the plug-in reads at start-up, read through the plug-in's own reader and keys, and
// the folders its settings name. One place, so that every program finds the same files.
#ifndef FOLIOSET_COMPANIONS_COMMON_WORKSTATION_SETTINGS_H_
#define FOLIOSET_COMPANIONS_COMMON_WORKSTATION_SETTINGS_H_

#include <string>

#include "plugin/settings/settings_table.h"

namespace folio::companion {

// True when the workstation has its settings file (platform::SettingsFilePath); false with a message
// naming the file.
bool HasSettingsFile(std::string* error);

// A value of the settings file (section and key case-insensitive), the key's default when missing.
std::string ReadSetting(const settings::SettingKey& key);

// The server page location ("TEMPLATE LOCATION"/"PageLocationServer"), without a trailing "\".
std::string ServerPageLocation();

// The previews folder on the server drive: "PAGE IMAGES"/"PreviewLocation" when set, otherwise the
// folder "Previews" beside the server page location ("s:\Layoutpages" -> "s:\Previews").
std::string PreviewLocation();

// How many days before today the previews of a day are kept ("PAGE IMAGES"/"KeepDays", 14; 0: every
// day), read as the plug-in reads it for the duplicate check's results. A value that is not a plain
// number is read the same way (its leading digits; none, or a negative number: every day) and `note`
// says so.
int PreviewKeepDays(std::string* note);

// How the newsroom database is reached on a connection of the program's own: the DSN and the log-in of
// the settings' "Database Connection" (a missing DSN is "newsroom"; the values are taken whole).
struct DatabaseLogin {
  std::string dsn, user, password;
};
DatabaseLogin DatabaseLoginFromSettings();

}  // namespace folio::companion

#endif  // FOLIOSET_COMPANIONS_COMMON_WORKSTATION_SETTINGS_H_
