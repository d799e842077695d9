#include "companions/common/workstation_settings.h"

#include <cstdlib>
#include <string>

#include "newsroom/lib/settings_file.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio::companion {

namespace {

// The programs' own connection reads the log-in whole (the plug-in keeps 19 characters of each), and a
// workstation template without it reaches the data source "newsroom".
constexpr settings::SettingKey kOwnDsn = {"Database Connection", "DSN", "newsroom", 1023};
constexpr settings::SettingKey kOwnUid = {"Database Connection", "UID", "", 1023};
constexpr settings::SettingKey kOwnPwd = {"Database Connection", "PWD", "", 1023};

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

bool HasSettingsFile(std::string* error) {
  const std::string path = newsroom::SettingsFilePath();
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return true;
  *error = "the workstation has no settings file (" + path + ")";
  return false;
}

std::string ReadSetting(const settings::SettingKey& key) {
  return settings::ReadFrom(newsroom::SettingsFilePath(), key);
}

std::string ServerPageLocation() {
  return WithoutTrailingSeparators(ReadSetting(settings::kTemplateLocationPageLocationServer));
}

std::string PreviewLocation() {
  const std::string own = ReadSetting(settings::kPageImagesPreviewLocation);
  if (!own.empty()) return WithoutTrailingSeparators(own);
  const std::string server = ServerPageLocation();
  const size_t cut = server.find_last_of("\\/");
  // "s:\Layoutpages" -> "s:\Previews"; a location that is a drive's root keeps its previews inside.
  if (cut == std::string::npos) return server + "\\Previews";
  if (cut + 1 >= server.size()) return server + "Previews";  // "s:\" -> "s:\Previews"
  return server.substr(0, cut) + "\\Previews";
}

int PreviewKeepDays(std::string* note) {
  // Read as the plug-in reads it for the check's results, so that both keep the same days.
  const settings::SettingKey& key = settings::kPageImagesKeepDays;
  const std::string path = newsroom::SettingsFilePath();
  const int days = static_cast<int>(
      GetPrivateProfileIntA(key.section, key.key, std::atoi(key.defaultValue), path.c_str()));
  const std::string text = settings::ReadFrom(path, {key.section, key.key, key.defaultValue, 255});
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) return days;
  *note =
      std::string("\"") + key.section + "\"/\"" + key.key + "\" is \"" + text + "\", not a number of days: " +
      (days > 0 ? "read as " + std::to_string(days) + " days" : std::string("every day's previews are kept"));
  return days > 0 ? days : 0;
}

DatabaseLogin DatabaseLoginFromSettings() {
  return {ReadSetting(kOwnDsn), ReadSetting(kOwnUid), ReadSetting(kOwnPwd)};
}

}  // namespace folio::companion
