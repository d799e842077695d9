/*
 * Reads a workstation's settings file and derives from it the server page folder, the previews
 * folder and the database log-in. Each location has its trailing separators cut, and the previews
 * folder falls back to one beside the page folder.
 */
#include "companions/overview/workstation_settings.h"

#include <vector>

#include "win32/windows.h"

namespace folio::companions {

std::string ReadSetting(const std::string& section, const std::string& key, const std::string& fallback) {
  // Values longer than the 1023-character buffer are cut by the API. The fallback is returned when
  // the key is absent.
  std::vector<char> value(1024, '\0');
  GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), value.data(),
                           static_cast<DWORD>(value.size()), kSettingsFile);
  return value.data();
}

namespace {

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

}  // namespace

std::string ServerPageLocation() {
  return WithoutTrailingSeparators(ReadSetting("TEMPLATE LOCATION", "PageLocationServer", "c:\\Layuotpages"));
}

std::string PreviewLocation() {
  std::string own = ReadSetting("PAGE IMAGES", "PreviewLocation", "");
  if (!own.empty()) return WithoutTrailingSeparators(own);
  std::string server = ServerPageLocation();
  size_t cut = server.find_last_of("\\/");
  // "s:\Layoutpages" -> "s:\Previews"; a location that is a drive's root keeps its previews inside.
  if (cut == std::string::npos || cut + 1 >= server.size()) return server + "\\Previews";
  return server.substr(0, cut) + "\\Previews";
}

DatabaseLogin DatabaseLoginFromSettings() {
  // The DSN defaults to "newsroom", and an absent user or password is empty.
  return {ReadSetting("Database Connection", "DSN", "newsroom"),
          ReadSetting("Database Connection", "UID", ""), ReadSetting("Database Connection", "PWD", "")};
}

}  // namespace folio::companions
