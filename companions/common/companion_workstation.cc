/*
 * Prepares a companion program to work as a workstation. OpenWorkstation checks the root folder,
 * maps the drives, and sends message boxes to onMessage. It then reads the settings file, selects
 * the database dialect, and maps the server page location's drive. ConnectNewsroom opens the main
 * database connection with the DSN, user and password in State().startup, so OpenWorkstation must
 * run first to fill them. CloseNewsroom drops the main statements and then closes that connection.
 * The plug-in state is bound to one headless host made once and kept for the program's life.
 */
#include "companions/common/companion_workstation.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "companions/common/workstation_settings.h"
#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "newsroom/lib/settings_file.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio::companion {

namespace {

// The host's services a companion needs are its database connections: one headless host with no
// documents serves them for the program's life.
struct Services {
  host::Transcript transcript{nullptr};
  host::LayoutHost host{transcript};
};

Services& TheServices() {
  // Allocated once on first use and never deleted, so the host the plug-in state points at is not
  // destroyed at exit.
  static auto* services = new Services;
  return *services;
}

// The server page location's drive is a network drive, as the host maps it at every start.
void MapServerDrive() {
  const std::string server = State().startup.pageLocationServer;
  // Only a path of the form "X:…" names a drive. For example, "g:\pages" gives the letter 'g';
  // anything else leaves the drives as they are.
  if (server.size() < 2 || !std::isalpha(static_cast<unsigned char>(server[0])) || server[1] != ':') return;
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(server[0])));
  if (letter == 'c') return;
  // A drive that is already remote is left alone. Otherwise, drive g is mapped to the folder "g"
  // under the root.
  if (GetDriveTypeA((server.substr(0, 2) + "\\").c_str()) != DRIVE_REMOTE)
    platform::MapDrive(letter, platform::Root() + "/" + std::string(1, letter));
}

}  // namespace

bool OpenWorkstation(const WorkstationOptions& options,
                     const std::function<void(const std::string&)>& onMessage, std::string* error) {
  std::error_code ec;
  if (options.root.empty() || !std::filesystem::is_directory(options.root, ec)) {
    *error = "the workstation folder " + (options.root.empty() ? std::string("(none given)") : options.root) +
             " is not there";
    return false;
  }
  platform::SetRoot(options.root);
  if (!platform::MapDrivesFromEnv()) {
    *error = "FOLIO_DRIVES is malformed";
    return false;
  }
  if (!options.machine.empty()) platform::SetMachineName(options.machine);
  platform::UseRealClock();
  // The sink always answers IDOK, so no message waits for a button.
  platform::SetMessageBoxSink([onMessage](const std::string& text, const std::string& title, unsigned) {
    if (onMessage) onMessage(title + ": " + text);
    return IDOK;
  });

  // HasSettingsFile sets the reason in error itself.
  if (!HasSettingsFile(error)) return false;
  PluginState& state = State();
  state.settingsFile.path = newsroom::SettingsFilePath();
  state.binding.host = &TheServices().host;
  settings::ReadStartupSettings();
  settings::SelectDialect(settings::Read(settings::kDatabaseDatabaseName));
  if (state.dialect == DbDialect::kNone) {
    *error = "the settings name no database (\"DATABASE\"/\"Database Name\")";
    return false;
  }
  MapServerDrive();
  return true;
}

bool ConnectNewsroom(std::string* error) {
  const StartupSettings& s = State().startup;
  // Only a result of 1 counts as connected; any other value is a failure.
  if (db::ConnectMainDatabase(s.dsn, s.uid, s.pwd) != 1) {
    *error = "the newsroom database (DSN " + s.dsn + ") cannot be reached";
    return false;
  }
  return true;
}

void CloseNewsroom() {
  // The main statements are dropped before the connection they use is closed.
  db::DropMainStatements();
  db::CloseConnection(&State().db.main);
}

}  // namespace folio::companion
