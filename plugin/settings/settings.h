// Reading and writing the settings file through the Windows profile calls.
#ifndef FOLIOSET_PLUGIN_SETTINGS_SETTINGS_H_
#define FOLIOSET_PLUGIN_SETTINGS_SETTINGS_H_

#include <string>

#include "plugin/settings/settings_table.h"

namespace folio::settings {

// The value of a key in the settings file (SettingsFilePath), its default when missing, cut at the
// key's length.
std::string Read(const SettingKey& key);
// The same from another file (the font settings file, a page's own settings file).
std::string ReadFrom(const std::string& file, const SettingKey& key);
// Text-to-number conversions as the readers make them: a non-number reads as 0.
double ToNumber(const std::string& text);  // "0.5", ".134", "1.67"; "abc" -> 0
int ToInteger(const std::string& text);    // leading digits with sign; "abc" -> 0
double ReadNumber(const SettingKey& key);
int ReadInteger(const SettingKey& key);
// A whole number read with GetPrivateProfileIntA (the key's default when missing).
int ReadProfileInt(const SettingKey& key);
// Writes a key (only the "Multiple Page" section is written by the plug-in). True on success.
bool Write(const SettingKey& key, const std::string& value);

// The start-up read: fills State().startup and the dialect flags (at start-up, when the story
// palette opens and when a page is opened). Reports a settings file that is not valid INI once per
// read, then goes on with what can be read.
void ReadStartupSettings();

// Sets the dialect flags from "DATABASE"/"Database Name": "ORACLE", "SQL" or "MYSQL", compared
// case-sensitively; anything else sets none.
void SelectDialect(const std::string& databaseName);

}  // namespace folio::settings

#endif  // FOLIOSET_PLUGIN_SETTINGS_SETTINGS_H_
