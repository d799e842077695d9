#include "app/workstation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "app/workstation_settings_file.h"
#include "host/files/windows_file.h"
#include "newsroom/lib/settings_file.h"
#include "platform/control.h"
#include "win32/windows.h"

namespace folio::app {

namespace {

// A folder there already (or a link to one, as an installer may point a folder at a share) is kept;
// a missing one is made with its missing folders, never through a link (platform/control.h).
bool MakeFolder(const std::string& windowsPath, bool* made, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(platform::MapPath(windowsPath), ec)) return true;
  if (const DWORD failed = platform::MakeFolders(windowsPath); failed != ERROR_SUCCESS) {
    *error = "cannot create " + windowsPath + ": " + platform::FileErrorText(failed);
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

// The first line of every launcher, by which it is known as one.
constexpr const char* kLauncherMark = "#!/bin/sh\n# FolioSet companion launcher";

// A shell word holding the text as it is.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void InstallCompanionLaunchers(const std::string& programFolder) {
  std::error_code ec;
  const std::string root = std::filesystem::absolute(platform::Root(), ec).string();
  // Where the plug-in's command lines point, which program of ours runs there, and how.
  struct Launcher {
    const char* windowsPath;
    const char* program;
    const char* arguments;
  };
  for (const Launcher& l : {Launcher{"c:\\Folioset\\prjlayoutimportpage.exe", "folio-import", "import"},
                            Launcher{"c:\\folioset\\foliosetR2\\prjlayoutimportpage.exe", "folio-import", "import"},
                            Launcher{"c:\\Folioset\\layoutcopypage.exe", "folio-import", "copy"},
                            Launcher{"c:\\folioset\\foliosetR2\\pageimages.exe", "pageimages", ""}}) {
    const std::filesystem::path program = std::filesystem::path(programFolder) / l.program;
    if (!std::filesystem::is_regular_file(program, ec)) continue;
    const std::string path = platform::MapPath(l.windowsPath);
    if (path.empty()) continue;
    const std::string arguments = std::string(l.arguments).empty() ? "" : std::string(" ") + l.arguments;
    const std::string text = std::string(kLauncherMark) + ": " + l.program + arguments +
                             " for this workstation.\n" + "exec " + ShellQuoted(program.string()) + arguments +
                             " --root " + ShellQuoted(root) + " --once >" +
                             ShellQuoted(path.substr(0, path.size() - 4) + ".out") + " 2>&1\n";
    std::string old;
    if (std::filesystem::exists(path, ec)) {
      std::ifstream in(path, std::ios::binary);
      old.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (old.rfind(kLauncherMark, 0) != 0 || old == text) continue;
    }
    // Its folder made and the launcher replaced whole, never through a link at its name or at a
    // folder on the way.
    const std::string windowsPath = l.windowsPath;
    if (platform::MakeFolders(windowsPath.substr(0, windowsPath.rfind('\\'))) != ERROR_SUCCESS) continue;
    std::string error;
    host::ReplaceFileAt(windowsPath, text, &error, 0755);
  }
}

bool PrepareWorkstation(bool* prepared, std::string* error, std::string* warning) {
  *prepared = false;
  warning->clear();
  const std::string folders[] = {"c:\\folioset\\foliosetR2", newsroom::SettingsFolder(), "c:\\Layoutpages",
                                 "c:\\folioset\\templates", "c:\\folioset\\logs", "c:\\folioset\\addummy"};
  for (const std::string& folder : folders) {
    if (!MakeFolder(folder, prepared, error)) return false;
  }
  bool written = false;
  if (!LayOutDefaultSettings(&written, error)) return false;
  if (written) *prepared = true;
  std::string serverError;
  if (!PrepareServerDrive(newsroom::SettingsFilePath(), prepared, &serverError)) {
    *warning = "the server page location is not there (" + serverError +
               "): pages are kept on this workstation until it is";
  }
  return true;
}

}  // namespace folio::app
