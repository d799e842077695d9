// folio-web: the browser workstation's server. Each browser session gets a seat (a workstation
// folder laid out from --workstation, a machine name, one `layouthost serve`); the browser shows the
// host's pages, menus, dialogs and palettes.
//
//   folio-web --workstation DIR --seats-dir DIR [--layouthost PATH] [--plugin PATH] [--bind ADDR]
//             [--port N] [--seats N] [--idle SECONDS] [--cert PEM] [--machine-prefix NAME]
//             [--host-name NAME]... [--clock 'YYYY-MM-DD HH:MM:SS']
//
// The hosts inherit the server's environment: FOLIO_DRIVES (the shared server drive) and the ODBC
// settings of the newsroom database. SIGINT or SIGTERM ends every seat (its pages saved) and stops.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/workstation_settings_file.h"
#include "platform/control.h"
#include "sdk/version.h"
#include "web/server/dead_seat_pages.h"
#include "web/server/machine_name.h"
#include "web/server/seat_table.h"
#include "web/server/web_server.h"

namespace {

const char kHelp[] =
    "folio-web: the FolioSet browser workstation's server. Each browser session gets a seat: a\n"
    "workstation folder laid out from --workstation under --seats-dir, a machine name and one\n"
    "`layouthost serve`.\n"
    "\n"
    "  folio-web --workstation DIR --seats-dir DIR [--layouthost PATH] [--plugin PATH] [--bind ADDR]\n"
    "            [--port N] [--seats N] [--idle SECONDS] [--cert PEM] [--machine-prefix NAME]\n"
    "            [--host-name NAME]... [--clock 'YYYY-MM-DD HH:MM:SS']\n"
    "  folio-web --help | --version\n"
    "\n"
    "It listens on 127.0.0.1 (--bind, an IPv4 address; 0.0.0.0 for every interface; IPv6 addresses\n"
    "are not served), port 8080 (--port, 0 for a free one) and prints the address to open; --seats\n"
    "caps the seats logged in to (4), --idle ends an idle seat (1800 s), --cert PEM serves HTTPS.\n"
    "A seat nobody has logged in to yet is held apart, a few per client address, and let go after a\n"
    "minute; seat requests alone never keep a user who logs in from a seat.\n"
    "Browsers must reach it by its address, localhost, or a name given with --host-name (once a\n"
    "name; with --bind 0.0.0.0 any address written as digits): a request naming another host is\n"
    "refused, so that no other site's DNS name can be pointed at the server.\n"
    "A seat's machine name is HOST-XXXXX-NN: the host name, a mark of this host and seats folder (so\n"
    "that several servers on one newsroom never share a name) and the seat; --machine-prefix NAME\n"
    "(up to 12 characters) makes it NAME-NN, and is then for the operator to keep unique.\n"
    "The layout host and the plug-in are found beside the program or where the packages put them.\n"
    "The hosts inherit the environment: FOLIO_DRIVES (the shared server drive and output share) and\n"
    "the ODBC settings of the newsroom database. SIGINT or SIGTERM saves every seat's pages and stops.\n";

int Usage() {
  std::cerr << "usage: folio-web --workstation DIR --seats-dir DIR [--layouthost PATH] [--plugin PATH]\n"
               "                 [--bind ADDR] [--port N] [--seats N] [--idle SECONDS] [--cert PEM]\n"
               "                 [--machine-prefix NAME] [--host-name NAME]... [--clock 'YYYY-MM-DD HH:MM:SS']\n";
  return 2;
}

bool ToInt(const std::string& text, int low, int high, int* out) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) return false;
  *out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (folio::AnswerVersionOrHelp(argc, argv, "folio-web", kHelp)) return 0;
  namespace fs = std::filesystem;
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  folio::web::SeatConfig seat;
  seat.layouthost = (here / "layouthost").string();
  // Beside the program in the build tree; installed, in the packages' library folder.
  seat.plugin = (here / "libfolioset.so").string();
  if (!fs::exists(seat.plugin))
    seat.plugin = (here / "../lib/folioset/libfolioset.so").lexically_normal().string();
  folio::web::ServerOptions server;
  int cap = 4, idle = 1800;
  bool prefixGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (arg == "--workstation") seat.workstation = value;
    else if (arg == "--seats-dir") seat.seatsDir = value;
    else if (arg == "--layouthost") seat.layouthost = value;
    else if (arg == "--plugin") seat.plugin = value;
    else if (arg == "--machine-prefix") { seat.machinePrefix = value; prefixGiven = true; }
    else if (arg == "--clock") seat.clock = value;
    else if (arg == "--bind") server.bind = value;
    else if (arg == "--host-name") server.hostNames.push_back(value);
    else if (arg == "--cert") server.certificate = value;
    else if (arg == "--port") { if (!ToInt(value, 0, 65535, &server.port)) return Usage(); }
    else if (arg == "--seats") { if (!ToInt(value, 1, 256, &cap)) return Usage(); }
    else if (arg == "--idle") { if (!ToInt(value, 1, 7 * 24 * 3600, &idle)) return Usage(); }
    else return Usage();
  }
  if (seat.workstation.empty() || seat.seatsDir.empty()) return Usage();
  if (!fs::is_directory(seat.workstation)) {
    std::cerr << "folio-web: the workstation template " << seat.workstation << " is not a folder\n";
    return 2;
  }
  for (const std::string& program : {seat.layouthost, seat.plugin}) {
    if (access(program.c_str(), R_OK) != 0) {
      std::cerr << "folio-web: cannot find " << program << "\n";
      return 2;
    }
  }
  seat.workstation = fs::absolute(seat.workstation).string();
  seat.seatsDir = fs::absolute(seat.seatsDir).string();
  if (!prefixGiven) {
    std::error_code ec;
    const fs::path seatsDir = fs::weakly_canonical(seat.seatsDir, ec);
    seat.machinePrefix =
        folio::web::ServerMachinePrefix(folio::web::ThisHostName(), ec ? seat.seatsDir : seatsDir.string());
  } else if (seat.machinePrefix.empty() || seat.machinePrefix.size() > folio::web::kMachinePrefixLength) {
    // The plug-in cuts a longer name, and two seats would then share one name in the page lock.
    std::cerr << "folio-web: --machine-prefix takes 1 to " << folio::web::kMachinePrefixLength << " characters\n";
    return 2;
  }
  // The edition overview reads the newsroom as the workstation template's settings place it, with
  // the server drive mapped as for the seats.
  folio::platform::SetRoot(seat.workstation);
  if (!folio::platform::MapDrivesFromEnv()) {
    std::cerr << "folio-web: FOLIO_DRIVES is malformed\n";
    return 2;
  }
  // A template no layout host has run on yet has no settings file: the seats lay out the defaults at
  // their first start, and the overview and the status line read the same (the server page location,
  // the previews, the ad plans), not the plug-in's bare fallbacks.
  bool laidOut = false;
  if (std::string error; !folio::app::LayOutDefaultSettings(&laidOut, &error))
    std::cerr << "folio-web: the workstation template has no settings file and " << error << "\n";

  // Signals are taken by this thread alone (sigwait below); every other thread starts with them blocked.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Each open connection keeps a worker thread: every seat's WebSocket, one taking over from it, the
  // front end's requests, and one client's whole share besides, so that one client holding all it
  // may leaves the others served.
  server.threads = std::max(server.threads, 2 * cap + 16 + folio::web::kConnectionsPerClient);
  seat.hostDied = [](const std::string& machine) {
    std::string why;
    const int pages = folio::web::GiveBackPagesHeldFrom(folio::companion::DatabaseLoginFromSettings(), machine, &why);
    if (pages < 0) std::fprintf(stderr, "folio-web: the pages of %s could not be given back: %s\n", machine.c_str(), why.c_str());
    else std::fprintf(stderr, "folio-web: %d page(s) of %s given back\n", pages, machine.c_str());
  };
  folio::web::SeatTable seats(seat, cap, std::chrono::seconds(idle));
  folio::web::WebServer web(&seats);
  if (const fs::path pageImages = here / "pageimages"; access(pageImages.c_str(), X_OK) == 0)
    web.UsePreviewProgram(pageImages.string(), seat.workstation);
  std::string error;
  if (!web.Start(server, &error)) {
    std::cerr << "folio-web: " << error << "\n";
    return 1;
  }
  std::printf("folio-web: open %s (up to %d seats)\n", web.Address().c_str(), cap);
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::fprintf(stderr, "folio-web: stopping; saving the seats' pages\n");
  seats.EndAll();
  web.Stop();
  return 0;
}
