// pageimages: the page images program. The plug-in starts it after it has made a page's images (no
// arguments); it makes the web previews of the server's page copies that changed, and ends.
//
//   pageimages [--root DIR] [--once | --html FILE [--edition CODE] [--date YYYY-MM-DD]] [--help]
//
// The workstation root is --root, else FOLIO_ROOT, else the root the program itself lies in (it is
// installed as c:\folioset\foliosetR2\pageimages.exe); FOLIO_DRIVES maps the server drive as for the
// layout host. Every line of what it did goes to the page log folder's "pageimages.txt" and, with
// --once, to standard output.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "companions/common/workstation_settings.h"
#include "companions/overview/edition_overview.h"
#include "companions/overview/overview_html.h"
#include "companions/pageimages/make_previews.h"
#include "platform/control.h"
#include "plugin/base/calendar_days.h"
#include "sdk/version.h"
#include "win32/crt.h"

namespace {

namespace fs = std::filesystem;
namespace companions = folio::companions;
namespace companion = folio::companion;

constexpr const char* kUsage =
    "usage: pageimages [--root DIR] [--once | --html FILE [--edition CODE] [--date YYYY-MM-DD]]\n"
    "  Makes web previews (the page at screen size and a thumbnail, PNG) of the server's page copies\n"
    "  whose copy changed since their previews were made, in the previews folder on the server drive\n"
    "  (settings: \"PAGE IMAGES\"/\"PreviewLocation\", else \"Previews\" beside the server page location),\n"
    "  and records them there (previews.json of each date folder). Days more than \"PAGE "
    "IMAGES\"/\"KeepDays\"\n"
    "  days before today (14; 0: every day) are not drawn and their previews are removed.\n"
    "  (no option)  one pass, as the plug-in starts it after a page's images are made\n"
    "  --once       one pass, saying on standard output what it made\n"
    "  --html FILE  a static copy of the edition overview (default: edition 1, today's paper)\n"
    "  --root DIR   the workstation root (else FOLIO_ROOT, else the root the program is installed in)\n";

// The program is installed as <root>/c/folioset/foliosetR2/pageimages.exe: the root is three up.
std::string InstalledRoot(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::canonical(argv0, ec);
  if (ec) return "";
  fs::path folder = self.parent_path();
  if (folder.parent_path().parent_path().filename() != "c") return "";
  return folder.parent_path().parent_path().parent_path().string();
}

// The workstation's day, as the day folders name it.
std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (folio::AnswerVersionOrHelp(argc, argv, "pageimages", kUsage)) return 0;
  std::string root, html, edition = "1", date;
  bool once = false;
  if (const char* env = std::getenv("FOLIO_ROOT"); env != nullptr && *env != '\0') root = env;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--once") {
      once = true;
    } else if (arg == "--root" || arg == "--html" || arg == "--edition" || arg == "--date") {
      std::string* out = arg == "--root"      ? &root
                         : arg == "--html"    ? &html
                         : arg == "--edition" ? &edition
                                              : &date;
      if (!value(out)) {
        std::cerr << kUsage;
        return 2;
      }
    } else {
      std::cerr << "pageimages: unknown option " << arg << "\n" << kUsage;
      return 2;
    }
  }
  if (root.empty()) root = InstalledRoot(argv[0]);
  if (root.empty() || !fs::is_directory(root)) {
    std::cerr << "pageimages: no workstation root (give --root DIR)\n";
    return 2;
  }
  folio::platform::SetRoot(fs::absolute(root).string());
  if (!folio::platform::MapDrivesFromEnv()) {
    std::cerr << "pageimages: FOLIO_DRIVES is malformed\n";
    return 2;
  }
  if (std::string error; !companion::HasSettingsFile(&error)) {
    std::cerr << "pageimages: " << error << "\n";
    return 2;
  }

  if (!html.empty()) {
    companions::OverviewRequest request;
    std::string error;
    if (!companions::ParseEditionCode(edition, &request.edition) ||
        (!date.empty() && !companions::ParseDate(date, &request.workDate))) {
      std::cerr << "pageimages: --edition wants a number, --date YYYY-MM-DD\n";
      return 2;
    }
    companions::EditionOverview overview;
    if (!companions::LoadEditionOverview(companion::DatabaseLoginFromSettings(), request, &overview,
                                         &error)) {
      std::cerr << "pageimages: " << error << "\n";
      return 1;
    }
    if (!companions::WriteOverviewHtml(overview, folio::platform::MapPath(companion::PreviewLocation()), html,
                                       &error)) {
      std::cerr << "pageimages: " << error << "\n";
      return 1;
    }
    std::cout << "pageimages: the overview of " << overview.editionName << " for " << overview.workDate
              << " is in " << html << "\n";
    return 0;
  }

  companions::PreviewOptions options;
  options.serverFolder = folio::platform::MapPath(companion::ServerPageLocation());
  options.previewFolder = folio::platform::MapPath(companion::PreviewLocation());
  std::string keepNote;
  options.firstKeptDay = folio::FirstKeptDay(Today(), companion::PreviewKeepDays(&keepNote));
  if (options.serverFolder.empty() || options.previewFolder.empty()) {
    std::cerr << "pageimages: the settings name no usable server page location\n";
    return 1;
  }
  // The log goes where the page log folder is, made if needed and appended to through no link.
  std::string logFile = companion::ReadSetting(folio::settings::kCopyPageSettingsLayoutpagelog);
  while (!logFile.empty() && (logFile.back() == '\\' || logFile.back() == '/')) logFile.pop_back();
  if (!logFile.empty()) {
    // A folder the settings name may itself be a link (a share), as for the plug-in's own logs.
    AnchorWindowsFolder(logFile.c_str());
    if (const DWORD failed = folio::platform::MakeFolders(logFile); failed != ERROR_SUCCESS) {
      std::cerr << "pageimages: cannot make the page log folder " << logFile << ": "
                << folio::platform::FileErrorText(failed) << "\n";
      logFile.clear();
    } else {
      logFile += "\\pageimages.txt";
    }
  }
  const std::string stamp = Timestamp();
  auto logLine = [&](const std::string& line) {
    if (logFile.empty()) return;
    const std::string text = stamp + "\t" + line + "\n";
    AppendWindowsFile(logFile.c_str(), text.data(), text.size());
  };
  auto log = [&](const std::string& line) {
    logLine(line);
    if (once) std::cout << "pageimages: " << line << "\n";
  };
  if (!keepNote.empty()) log(keepNote);
  companions::PreviewRun run = companions::MakePreviews(options, log);
  std::string summary = std::to_string(run.made) + " made, " + std::to_string(run.unchanged) +
                        " unchanged, " + std::to_string(run.removed) + " removed, " +
                        std::to_string(run.failed) + " failed";
  if (run.daysRemoved > 0)
    summary += ", " + std::to_string(run.daysRemoved) + (run.daysRemoved == 1 ? " old day" : " old days") +
               " removed";
  logLine(summary);
  if (once) std::cout << "pageimages: " << summary << " (previews in " << options.previewFolder << ")\n";
  return run.failed == 0 ? 0 : 1;
}
