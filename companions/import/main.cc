// folio-import: the page import and page copy programs of a workstation. The plug-in's "&Import Page"
// and "&Copy Page" start them (through the launchers the layout host puts where their command lines
// point); a desk runs them by hand, and a timer with --once.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "companions/common/companion_workstation.h"
#include "companions/common/desk_log.h"
#include "companions/common/employee_file.h"
#include "companions/import/page_runs.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"
#include "sdk/version.h"

namespace {

// Printed after every usage error and by --help. The statuses it lists are the ones main returns:
// 2 from Usage and from each start-up failure, 1 when a run's counts are faulty or a listing
// fails.
constexpr const char* kUsage =
    "usage: folio-import [import|copy] [--root DIR] [--machine NAME] [--once | --list | --every SECONDS]\n"
    "\n"
    "import (the default): brings the pages other centres queued for this centre (\"Database Connection\"/\n"
    "  \"CENTERCODE\") from the transfer folder (\"TEMPLATE LOCATION\"/\"cfopath\") into this centre's page\n"
    "  location as its own page (\"PAGE IMPORT\"/\"Edition<code>\" names this centre's edition for a "
    "sender's,\n"
    "  else the same), and registers it so that Open Page opens it. A page held here is not replaced: its\n"
    "  queue row is marked and tried again at the next run. A damaged or hostile page file is refused "
    "whole.\n"
    "copy: copies the pages other centres uploaded in the paper day into this centre's page location,\n"
    "  each only where this centre has not made that page yet.\n"
    "\n"
    "  --root DIR       the workstation (else FOLIO_ROOT); FOLIO_DRIVES maps shared drives as for "
    "layouthost\n"
    "  --machine NAME   the workstation's name (else the host name)\n"
    "  --once           one run over what waits, then exit (the default; for a timer)\n"
    "  --list           list what waits (import: the queue rows for this centre, with their state)\n"
    "  --every SECONDS  run again every SECONDS until stopped by SIGINT or SIGTERM (the page being\n"
    "                   brought in is finished first)\n"
    "The employee is read from kel1.txt in the folder of \"ExeQuery\"/\"PathImport1\", as the plug-in writes "
    "it.\n"
    "Each page is logged on standard output and in pageimportlog.txt in the page log folder\n"
    "(\"COPY PAGE SETTINGS\"/\"Layoutpagelog\") of its day.\n"
    "Exit status: 0 when every page waiting was imported or is waiting on purpose (held, not arrived),\n"
    "1 when a page was refused or could not be imported, 2 for a usage error or a workstation that cannot\n"
    "be used (no settings, no kel1.txt, no database, no centre).\n";

// SIGINT or SIGTERM asks the program to stop: the page being brought in is finished (its files and
// rows whole, its lock row given back), the rest waits for the next run, and the program ends.
volatile sig_atomic_t stopSignal = 0;

// Only stores the signal number; the loops poll it through StopRequested, so no work is done
// inside the handler.
extern "C" void AskToStop(int signal) { stopSignal = signal; }

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = AskToStop;
  // The database driver's reads go on where the signal came (a statement is never cut by it).
  action.sa_flags = SA_RESTART;
  // No other signal is blocked while the handler runs.
  sigemptyset(&action.sa_mask);
  // Both signals share the handler, and the last one caught is the number reported at exit.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopSignal != 0; }

// Waits `seconds` unless asked to stop first.
void WaitUnlessStopped(int seconds) {
  // steady_clock, so a change of the wall clock neither shortens nor stretches the wait.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Sleeps in 100 ms steps, so a stop signal ends the wait within about a tenth of a second rather
  // than after the whole interval.
  while (!StopRequested() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// A whole number of seconds from 1 to a day; "5x", "0" and numbers beyond a day are no interval.
bool Seconds(const std::string& text, int* seconds) {
  // At most five digits keeps atoi within int range (99999 at most), and the digit test refuses
  // signs, blanks and trailing letters; "90" gives 90, and "100000" is refused before conversion.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  *seconds = std::atoi(text.c_str());
  // "0" and "99999" pass the digit test but fall outside 1 to 86400.
  return *seconds >= 1 && *seconds <= 86400;
}

int Usage(const std::string& error) {
  std::fprintf(stderr, "folio-import: %s\n%s", error.c_str(), kUsage);
  return 2;
}

}  // namespace

// Start-up runs in this order: the arguments, the workstation, the employee file, the centre, the
// database. Each failure logs and exits with 2 before any queue row is touched.
int main(int argc, char** argv) {
  if (folio::AnswerVersionOrHelp(argc, argv, "folio-import", kUsage)) return 0;
  namespace companion = folio::companion;
  namespace import = folio::import;
  companion::WorkstationOptions options;
  // FOLIO_ROOT is only the default; a later --root replaces it.
  if (const char* root = std::getenv("FOLIO_ROOT")) options.root = root;
  bool copy = false, list = false;
  int every = 0;
  // Words are read in order, so the last of import/copy and of --once/--every wins; "--every 60
  // --once" runs once.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and advances i past it; false when the option
    // is the last word.
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string number;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "import") {
      copy = false;
    } else if (arg == "copy") {
      copy = true;
    } else if (arg == "--root") {
      if (!value(&options.root)) return Usage("--root wants a folder");
    } else if (arg == "--machine") {
      if (!value(&options.machine)) return Usage("--machine wants a name");
    } else if (arg == "--once") {
      every = 0;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--every") {
      if (!value(&number) || !Seconds(number, &every)) return Usage("--every wants seconds (1 to 86400)");
    } else {
      return Usage("unknown word " + arg);
    }
  }

  companion::DeskLog log(stdout);
  const char* mode = copy ? "page copy" : "page import";
  std::string error;
  // Messages reported while the workstation opens are logged as lines; only a failure stops the
  // program.
  if (!companion::OpenWorkstation(
          options, [&](const std::string& message) { log.Line("message: " + message); }, &error)) {
    log.Line(std::string(mode) + ": " + error);
    return 2;
  }
  std::string employee;
  const auto& folder = copy ? folio::settings::kExeQueryPathImport1 : folio::settings::kExeQueryPathImport1V2;
  // A listing needs no employee, so --list runs without kel1.txt, and the identity below then gets
  // an empty code.
  if (!list && !companion::ReadEmployeeFile(folder, &employee, &error)) {
    log.Line(std::string(mode) + ": " + error);
    return 2;
  }
  // Only import needs a centre, since its queue is selected by centre code, while copy looks at
  // uploads from any centre.
  if (!copy && import::CentreCodes().empty()) {
    log.Line(std::string(mode) +
             ": this workstation's centre is not set (\"Database Connection\"/\"CENTERCODE\"): no page is "
             "queued for it");
    return 2;
  }
  if (!companion::ConnectNewsroom(&error)) {
    log.Line(std::string(mode) + ": " + error);
    return 2;
  }
  // The shared state's identity stands for the employee of kel1.txt for the rest of the run,
  // logged in under that code.
  folio::Identity& identity = folio::State().identity;
  identity.employeeCode = employee;
  identity.loginName = employee;
  identity.loggedIn = true;

  if (list) {
    // A listing ends after one pass, and its exit status is 1 only when the listing itself failed.
    const bool listed = copy ? import::ListUploads(log) : import::ListQueue(log);
    companion::CloseNewsroom();
    return listed ? 0 : 1;
  }
  // Handlers are installed only now, so a signal during start-up or a listing still ends the
  // program the default way.
  CatchStopSignals();
  int status = 0;
  while (!StopRequested()) {
    log.Line(std::string(mode) + " for " + employee + " at centre " +
             (copy ? std::string("(any)") : import::CentreCodes()));
    // StopRequested is handed down so that a run can stop between pages.
    const import::RunCounts counts = copy ? import::CopyUploads(employee, log, StopRequested)
                                          : import::ImportQueue(employee, log, StopRequested);
    log.Line(std::string(mode) + ": " + counts.Summary());
    // Each run replaces the status, so with --every the exit status reflects the last run only.
    status = counts.Faulty() ? 1 : 0;
    // every stays 0 unless --every was given, so the default is a single run.
    if (every == 0) break;
    WaitUnlessStopped(every);
  }
  // Reported only when a signal ended the loop; stopSignal holds its number, for example 15 for
  // SIGTERM.
  if (StopRequested()) log.Line(std::string(mode) + ": stopped (signal " + std::to_string(stopSignal) + ")");
  companion::CloseNewsroom();
  return status;
}
