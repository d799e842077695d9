#include "app/workstation.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/control.h"

namespace folio::app {

extern const char kDefaultSettings[];

namespace {

bool MakeFolder(const std::string& windowsPath, bool* made, std::string* error) {
  std::error_code ec;
  std::filesystem::path p = platform::MapPath(windowsPath);
  if (std::filesystem::is_directory(p, ec)) return true;
  std::filesystem::create_directories(p, ec);
  if (ec) {
    *error = "cannot create " + p.string() + ": " + ec.message();
    return false;
  }
  *made = true;
  return true;
}

}  // namespace

bool PrepareWorkstation(bool* prepared, std::string* error) {
  *prepared = false;
  for (const char* folder : {"c:\\folioset\\foliosetR2", "C:\\WINDOWS\\system32\\LayoutINI", "c:\\Layoutpages",
                             "c:\\folioset\\templates", "c:\\folioset\\logs", "c:\\folioset\\addummy"}) {
    if (!MakeFolder(folder, prepared, error)) return false;
  }
  std::string settings = platform::MapPath("C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini");
  std::error_code ec;
  if (!std::filesystem::exists(settings, ec)) {
    std::string temp = settings + ".new";
    {
      std::ofstream out(temp, std::ios::binary);
      out << kDefaultSettings;
      if (!out) {
        *error = "cannot write " + settings;
        return false;
      }
    }
    std::filesystem::rename(temp, settings, ec);
    if (ec) {
      *error = "cannot write " + settings + ": " + ec.message();
      return false;
    }
    *prepared = true;
  }
  return true;
}

}  // namespace folio::app
