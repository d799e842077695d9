// layouthost: the layout host, headless, with a plug-in and a session script, or driven live.
//
//   layouthost --plugin PATH --root DIR [--machine NAME] [--clock 'YYYY-MM-DD HH:MM:SS'] run SCRIPT
//   layouthost --plugin PATH --root DIR [--machine NAME] [--clock 'YYYY-MM-DD HH:MM:SS'] serve [--script-time]
//
// run: the transcript goes to standard output. Exit status: 0 when the session ran through, 1 when an
// expectation failed, 2 for a usage error, a malformed script or a plug-in that cannot be loaded.
// serve: JSON commands on standard input, JSON answers on standard output (README "The serve
// protocol"); everything else the host or plug-in would print goes to standard error. Exit status 0
// when the input ends.
#if defined(FOLIO_SANITIZED)
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "app/workstation.h"
#include "host/loader/plugin_loader.h"
#include "host/services/layout_host.h"
#include "host/session/script.h"
#include "host/session/serve.h"
#include "host/session/session.h"
#include "platform/control.h"
#include "sdk/version.h"

namespace {

const char kUsage[] =
    "usage: layouthost --plugin PATH --root DIR [--machine NAME] [--clock 'YYYY-MM-DD HH:MM:SS'] "
    "run SCRIPT | serve [--script-time]\n";

const char kHelp[] =
    "layouthost: the FolioSet layout host, headless, with a plug-in (libfolioset.so).\n"
    "\n"
    "  layouthost --plugin PATH --root DIR [--machine NAME] [--clock 'YYYY-MM-DD HH:MM:SS'] run SCRIPT\n"
    "  layouthost --plugin PATH --root DIR [--machine NAME] [--clock 'YYYY-MM-DD HH:MM:SS'] serve "
    "[--script-time]\n"
    "  layouthost --help | --version\n"
    "\n"
    "run     runs a session script (one command a line); the transcript goes to standard output.\n"
    "        Exit status 0 when it ran through, 1 when an expectation failed, 2 for a usage error, a\n"
    "        malformed script or a plug-in that cannot be loaded.\n"
    "serve   JSON commands on standard input, JSON answers on standard output (protocol folio-serve/1).\n"
    "--root  the workstation's folder (FOLIO_ROOT when not given): drive c: is ROOT/c, a share\n"
    "        \\\\server\\share is ROOT/unc/server/share; FOLIO_DRIVES maps drives and shares elsewhere\n"
    "        (s=/srv/pages,//server/folioset=/srv/out). An empty root is laid out as a new workstation.\n"
    "--plugin  the plug-in module (installed: /usr/lib/folioset/libfolioset.so).\n"
    "The newsroom database is the ODBC data source of the workstation's settings (ODBCSYSINI, ODBCINI).\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool ParseClock(const std::string& text, int64_t* millis) {
  std::tm tm{};
  std::istringstream in(text);
  in >> std::get_time(&tm, "%Y-%m-%d %H:%M:%S");
  if (in.fail()) return false;
  *millis = static_cast<int64_t>(timegm(&tm)) * 1000;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (folio::AnswerVersionOrHelp(argc, argv, "layouthost", kHelp)) return 0;
  std::string plugin, root, machine, clock, scriptPath;
  bool serve = false;
  bool scriptTime = false;  // serve: time passes only by `idle` and `advance`, as in a script
  const char* envRoot = std::getenv("FOLIO_ROOT");
  if (envRoot != nullptr) root = envRoot;
  int i = 1;
  for (; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    if (arg == "--plugin") {
      if (!value(&plugin)) return Usage();
    } else if (arg == "--root") {
      if (!value(&root)) return Usage();
    } else if (arg == "--machine") {
      if (!value(&machine)) return Usage();
    } else if (arg == "--clock") {
      if (!value(&clock)) return Usage();
    } else if (arg == "run") {
      if (!value(&scriptPath)) return Usage();
    } else if (arg == "serve") {
      serve = true;
    } else if (arg == "--script-time" && serve) {
      scriptTime = true;
    } else {
      return Usage();
    }
  }
  if (root.empty() || scriptPath.empty() == !serve) return Usage();

  std::vector<folio::host::ScriptCommand> script;
  std::string error;
  std::FILE* answers = nullptr;
  if (serve) {
    // Standard output carries the answers only: what else would be printed goes to standard error.
    int answersFd = dup(STDOUT_FILENO);
    answers = answersFd < 0 ? nullptr : fdopen(answersFd, "w");
    if (answers == nullptr || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
      std::cerr << "layouthost: cannot set up standard output\n";
      return 2;
    }
  } else {
    std::ifstream scriptFile(scriptPath, std::ios::binary);
    if (!scriptFile) {
      std::cerr << "layouthost: cannot read " << scriptPath << "\n";
      return 2;
    }
    std::stringstream text;
    text << scriptFile.rdbuf();
    if (!folio::host::ParseScript(text.str(), &script, &error)) {
      std::cerr << "layouthost: " << scriptPath << ": " << error << "\n";
      return 2;
    }
  }

  namespace platform = folio::platform;
  platform::SetRoot(root);
  platform::MapDrivesFromEnv();
  if (!machine.empty()) platform::SetMachineName(machine);
  int64_t start = static_cast<int64_t>(std::time(nullptr)) * 1000;
  if (!clock.empty() && !ParseClock(clock, &start)) {
    std::cerr << "layouthost: --clock wants 'YYYY-MM-DD HH:MM:SS'\n";
    return 2;
  }
  platform::UseVirtualClock(start);

  bool prepared = false;
  std::string warning;
  if (!folio::app::PrepareWorkstation(&prepared, &error, &warning)) {
    std::cerr << "layouthost: " << error << "\n";
    return 2;
  }
  if (!warning.empty()) std::cerr << "layouthost: " << warning << std::endl;
  if (prepared) std::cout << "workstation prepared in " << root << std::endl;
  {
    std::error_code ec;
    folio::app::InstallCompanionLaunchers(
        std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string());
  }

  folio::host::Transcript transcript(serve ? nullptr : &std::cout);
  folio::host::LayoutHost host(transcript);
  folio::host::PluginLoader loader(host);
  if (!plugin.empty()) {
    if (!loader.load(plugin, &error)) {
      std::cerr << "layouthost: " << error << "\n";
      return 2;
    }
    int32_t result = loader.activate(nullptr);
    if (result != 0) transcript.line("plug-in refused: activation result " + std::to_string(result));
  }
  folio::host::Session session(host, plugin.empty() ? nullptr : &loader);
  int status = 0;
  if (serve) {
    folio::host::Serve live(session, STDIN_FILENO, answers, !scriptTime);
    status = live.run();
    std::fflush(answers);
  } else {
    status = session.run(script);
  }
  // Ending the host closes its documents, so that the plug-in gives back the pages still open.
  if (!session.crashed()) host.closeAllDocuments();
  host.dbPool().closeIdle();  // the server hears a proper goodbye, not a dropped socket
  std::cout.flush();
  // The plug-in's handlers and timers live until the host exits; leave without unloading it. A
  // sanitized build checks for leaks first, since _Exit skips the check that exit would run.
#if defined(FOLIO_SANITIZED)
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}
