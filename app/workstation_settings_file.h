// The workstation's settings file as a first run lays it out: the site's defaults
// (app/workstation/KqVmrDezu_Flow.ini), written where the plug-in reads its settings when none is there.
#ifndef FOLIOSET_APP_WORKSTATION_SETTINGS_FILE_H_
#define FOLIOSET_APP_WORKSTATION_SETTINGS_FILE_H_

#include <string>

namespace folio::app {

// Writes the default settings at newsroom::SettingsFilePath() under the mapped root when no file is there (an
// existing one is never overwritten), its folder made first. *written tells whether it was written.
// False with a message when it cannot be written.
bool LayOutDefaultSettings(bool* written, std::string* error);

}  // namespace folio::app

#endif  // FOLIOSET_APP_WORKSTATION_SETTINGS_FILE_H_
