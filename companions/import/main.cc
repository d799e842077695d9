// folio-import: the page import and page copy programs of a workstation. The plug-in's "&Import Page"
// and "&Copy Page" start them (through the launchers the layout host puts where their command lines
// point); a desk runs them by hand, and a timer with --once.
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
    "  --every SECONDS  run again every SECONDS until stopped\n"
    "The employee is read from kel1.txt in the folder of \"ExeQuery\"/\"PathImport1\", as the plug-in writes "
    "it.\n"
    "Each page is logged on standard output and in pageimportlog.txt in the page log folder\n"
    "(\"COPY PAGE SETTINGS\"/\"Layoutpagelog\") of its day.\n"
    "Exit status: 0 when every page waiting was imported or is waiting on purpose (held, not arrived),\n"
    "1 when a page was refused or could not be imported, 2 for a usage error or a workstation that cannot\n"
    "be used (no settings, no kel1.txt, no database, no centre).\n";

int Usage(const std::string& error) {
  std::fprintf(stderr, "folio-import: %s\n%s", error.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (folio::AnswerVersionOrHelp(argc, argv, "folio-import", kUsage)) return 0;
  namespace companion = folio::companion;
  namespace import = folio::import;
  companion::WorkstationOptions options;
  if (const char* root = std::getenv("FOLIO_ROOT")) options.root = root;
  bool copy = false, list = false;
  int every = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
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
      if (!value(&number) || (every = std::atoi(number.c_str())) <= 0) return Usage("--every wants seconds");
    } else {
      return Usage("unknown word " + arg);
    }
  }

  companion::DeskLog log(stdout);
  const char* mode = copy ? "page copy" : "page import";
  std::string error;
  if (!companion::OpenWorkstation(
          options, [&](const std::string& message) { log.Line("message: " + message); }, &error)) {
    log.Line(std::string(mode) + ": " + error);
    return 2;
  }
  std::string employee;
  const auto& folder = copy ? folio::settings::kExeQueryPathImport1 : folio::settings::kExeQueryPathImport1V2;
  if (!list && !companion::ReadEmployeeFile(folder, &employee, &error)) {
    log.Line(std::string(mode) + ": " + error);
    return 2;
  }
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
  folio::Identity& identity = folio::State().identity;
  identity.employeeCode = employee;
  identity.loginName = employee;
  identity.loggedIn = true;

  if (list) {
    const bool listed = copy ? import::ListUploads(log) : import::ListQueue(log);
    companion::CloseNewsroom();
    return listed ? 0 : 1;
  }
  int status = 0;
  for (;;) {
    log.Line(std::string(mode) + " for " + employee + " at centre " +
             (copy ? std::string("(any)") : import::CentreCodes()));
    const import::RunCounts counts =
        copy ? import::CopyUploads(employee, log) : import::ImportQueue(employee, log);
    log.Line(std::string(mode) + ": " + counts.Summary());
    status = counts.Faulty() ? 1 : 0;
    if (every == 0) break;
    std::this_thread::sleep_for(std::chrono::seconds(every));
  }
  companion::CloseNewsroom();
  return status;
}
