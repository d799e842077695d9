/*
 * Lays out the site's default settings on a first run and leaves any file already there untouched;
 * the settings folder is made first, then the text is written whole through the platform layer.
 */
#include "app/workstation_settings_file.h"

#include <filesystem>
#include <system_error>

#include "newsroom/lib/settings_file.h"
#include "platform/control.h"
#include "win32/windows.h"

namespace folio::app {

extern const char kDefaultSettings[];

bool LayOutDefaultSettings(bool* written, std::string* error) {
  *written = false;
  const std::string settingsFile = newsroom::SettingsFilePath();
  const std::filesystem::path file = platform::MapPath(settingsFile);
  std::error_code ec;
  // A path that maps to nothing lies outside the root: the comma expression sets the message, then
  // returns false.
  if (file.empty()) return *error = "cannot map " + settingsFile, false;
  // An existing file counts as laid out, so *written stays false.
  if (std::filesystem::exists(file, ec)) return true;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return *error = "cannot create " + file.parent_path().string() + ": " + ec.message(), false;
  // Replaced whole, never through a link at its name or at a folder on the way.
  const DWORD failed = platform::ReplaceFile(settingsFile, kDefaultSettings);
  if (failed != ERROR_SUCCESS) return *error = "cannot write " + file.string() + " (error " + std::to_string(failed) + ")", false;
  *written = true;
  return true;
}

}  // namespace folio::app
