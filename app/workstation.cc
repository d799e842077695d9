#include "app/workstation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/control.h"
#include "win32/windows.h"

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

// The server page location of the settings lies on a network drive (s: in the site's settings) or a
// share. A workstation gets that drive mapped and the location made on it, as the installer maps the
// newsroom's server share: without it every copy to the server would fail. A drive mapped already
// (FOLIO_DRIVES, several workstations on one server folder) is kept.
bool PrepareServerDrive(const std::string& settingsPath, bool* made, std::string* error) {
  char location[500] = {};
  GetPrivateProfileStringA("TEMPLATE LOCATION", "PageLocationServer", "", location, sizeof location,
                           settingsPath.c_str());
  std::string server = location;
  if (server.size() < 2) return true;
  bool onDrive = std::isalpha(static_cast<unsigned char>(server[0])) && server[1] == ':';
  bool onShare = server.substr(0, 2) == "\\\\";
  // A location Windows would refuse is left alone: the page backup reports its failed copies.
  if ((!onDrive && !onShare) || platform::MapPath(server).empty()) return true;
  if (onDrive) {
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(server[0])));
    if (letter == 'c') return true;  // a local folder: the page folders above cover it
    std::string drive = server.substr(0, 2) + "\\";
    if (GetDriveTypeA(drive.c_str()) != DRIVE_REMOTE) {
      platform::MapDrive(letter, platform::Root() + "/" + std::string(1, letter));
    }
  }
  return MakeFolder(server, made, error);
}

// The companion programs the plug-in starts by their Windows path. Where the program is built beside
// the layout host, the workstation gets a small launcher at that path which runs it on this
// workstation's root (the launcher's own place: <root>/c/folioset/foliosetR2/). A launcher is written
// again when it names another program (the build moved); any other file there is the site's own and
// is left alone.
struct Companion {
  const char* windowsPath;
  const char* program;
};
constexpr Companion kCompanions[] = {{"c:\\folioset\\foliosetR2\\pageimages.exe", "pageimages"}};
constexpr const char* kLauncherMark = "# FolioSet companion launcher";

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void InstallCompanions() {
  std::error_code ec;
  std::filesystem::path here = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
  if (ec) return;
  for (const Companion& companion : kCompanions) {
    std::filesystem::path program = here / companion.program;
    if (access(program.c_str(), X_OK) != 0) continue;
    std::string target = platform::MapPath(companion.windowsPath);
    if (target.empty()) continue;
    std::string text = std::string("#!/bin/sh\n") + kLauncherMark + " (written by layouthost)\n" + "exec " +
                       ShellQuoted(program.string()) +
                       " --root \"$(cd \"$(dirname \"$0\")/../../..\" && pwd)\" \"$@\"\n";
    std::string existing;
    {
      std::ifstream in(target, std::ios::binary);
      if (in) existing.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (existing == text || (!existing.empty() && existing.find(kLauncherMark) == std::string::npos))
      continue;
    std::string temp = target + ".new";
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out) continue;
    }
    chmod(temp.c_str(), 0755);
    std::filesystem::rename(temp, target, ec);
  }
}

}  // namespace

bool PrepareWorkstation(bool* prepared, std::string* error, std::string* warning) {
  *prepared = false;
  warning->clear();
  for (const char* folder :
       {"c:\\folioset\\foliosetR2", "C:\\WINDOWS\\system32\\LayoutINI", "c:\\Layoutpages",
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
  InstallCompanions();
  std::string serverError;
  if (!PrepareServerDrive("C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini", prepared, &serverError)) {
    *warning = "the server page location is not there (" + serverError +
               "): pages are kept on this workstation until it is";
  }
  return true;
}

}  // namespace folio::app
