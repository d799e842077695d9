// Story flow and story palette against a newsroom database: the time of one flow of a typical story
// and of building the palette of a page with many stories, each beside the bare cost of the
// statements it issued (the same texts run again and fetched, nothing else), and the palette's
// refreshes that list again only the stories changed. Prints its figures and
// the statements. The story must be assigned to the page and flown nowhere, so that the flow lays it
// out (its take, boxes, text, pictures, save of the rows); a refused flow is said, and the run fails.
// FOLIO_BENCH_TRACE=1 also times each statement of the palette. Run by bench/stories_bench.sh,
// which makes the database.
//   stories_bench DSN EDITION PAGE STORY
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "newsroom/lib/settings_file.h"
#include "platform/control.h"
#include "plugin/base/state.h"
#include "plugin/db/paper_date.h"
#include "plugin/db/statement.h"
#include "plugin/settings/settings.h"
#include "plugin/stories/assignment.h"
#include "plugin/stories/story_fetch.h"
#include "plugin/stories/story_flow.h"
#include "plugin/stories/story_palette.h"
#include "sdk/fixed.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The statement texts of the trace lines "SQLExecDirect <cursor> <text> -> rc".
std::vector<std::string> Statements(const std::vector<std::string>& trace) {
  std::vector<std::string> out;
  for (const std::string& line : trace) {
    if (line.rfind("SQLExecDirect ", 0) != 0) continue;
    size_t text = line.find(' ', 14);
    size_t end = line.rfind(" -> ");
    if (text != std::string::npos && end != std::string::npos && end > text)
      out.push_back(line.substr(text + 1, end - text - 1));
  }
  return out;
}

// Runs the texts again (queries only: a change is not repeated) and fetches every row.
double BareCost(const std::vector<std::string>& texts) {
  auto start = Clock::now();
  for (const std::string& t : texts) {
    if (t.rfind("select", 0) != 0 && t.rfind("Select", 0) != 0) continue;
    folio::db::Statement s(folio::db::MainConnection(), "B");
    if (s.Execute(t) == folio::db::kSqlError) continue;
    std::string column;
    s.BindText(1, &column, 5000);
    while (s.Fetch(false) == folio::db::kSqlSuccess) {
    }
  }
  return Ms(Clock::now() - start);
}

void Report(const char* what, double ms, const std::vector<std::string>& trace, bool listStatements) {
  std::vector<std::string> texts = Statements(trace);
  size_t queries = 0;
  for (const std::string& t : texts) queries += t.rfind("select", 0) == 0 || t.rfind("Select", 0) == 0;
  double bare = BareCost(texts);
  std::printf("%s: %.1f ms, %zu statements (%zu queries), bare cost of the queries %.1f ms, ratio %.2f\n",
              what, ms, texts.size(), queries, bare, bare > 0 ? ms / bare : 0.0);
  if (listStatements)
    for (const std::string& t : texts) std::printf("  %s\n", t.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: stories_bench DSN EDITION PAGE STORY\n");
    return 2;
  }
  using namespace folio;
  std::filesystem::path root = std::filesystem::temp_directory_path() / "folio-stories-bench";  // TMPDIR
  // The runner leaves the demo photographs under c:\folioset\photos\processed.
  std::filesystem::create_directories(root / "c/folioset/foliosetR2");
  platform::Reset();
  platform::SetRoot(root.string());
  platform::SetMessageBoxSink([](const std::string& text, const std::string& title, unsigned) {
    std::printf("message \"%s\" \"%s\"\n", title.c_str(), text.c_str());
    return IDOK;
  });
  std::string ini = std::string("[DATABASE]\nDatabase Name=MYSQL\n[Database Connection]\nDSN=") + argv[1] +
                    "\nUID=folio\nPWD=folio\nASave=N\n";
  platform::MakeFolders(newsroom::SettingsFolder());
  platform::ReplaceFile(newsroom::SettingsFilePath(), ini);

  host::Transcript transcript;
  host::LayoutHost host(transcript);
  State().binding.host = &host;
  State().settingsFile.path = newsroom::SettingsFilePath();
  settings::ReadStartupSettings();
  settings::SelectDialect("MYSQL");
  if (!db::ConnectMainDatabase(argv[1], "folio", "folio")) return 1;
  LoadPaperDate();
  host.newDocument(Fixed::fromPoints(936), Fixed::fromPoints(1548), 1);
  State().page.editionCode = static_cast<uint32_t>(std::atoi(argv[2]));
  State().page.pageId = static_cast<uint32_t>(std::atoi(argv[3]));

  std::vector<std::string> trace;
  // FOLIO_BENCH_TRACE=1: the palette's statements each with its time (to the next one).
  const bool timed = std::getenv("FOLIO_BENCH_TRACE") != nullptr;
  auto mark = Clock::now();
  State().db.trace = [&trace, &mark, timed](const std::string& line) {
    if (timed && line.rfind("SQLExecDirect ", 0) == 0) {
      if (!trace.empty()) std::printf("  %7.1f ms  after  %.120s\n", Ms(Clock::now() - mark), trace.back().c_str());
      mark = Clock::now();
    }
    if (line.rfind("SQLExecDirect ", 0) == 0 || !timed) trace.push_back(line);
  };

  // The palette of the page (no dialog: the rows go nowhere, the work is the same).
  auto start = Clock::now();
  BuildStoryList(0, State().page.editionCode, State().page.pageId);
  double paletteMs = Ms(Clock::now() - start);
  if (timed && !trace.empty())
    std::printf("  %7.1f ms  after  %.120s\n", Ms(Clock::now() - mark), trace.back().c_str());
  std::vector<std::string> paletteTrace = trace;
  State().db.trace = nullptr;
  Report("palette", paletteMs, paletteTrace, false);
  std::printf("  rows listed: %zu\n", State().stories.list.size());

  // The palette's refreshes (after a save, a flow, the Refresh button) keep the rows listed and list
  // again only the stories changed since: with nothing changed, and after a change of one story's
  // file and another's flow mark (made by another workstation); each against a whole listing.
  auto labels = [] {
    std::vector<std::string> out;
    for (const StoryListEntry& e : State().stories.list) out.push_back(e.code + " " + e.flag + " " + e.label);
    std::sort(out.begin(), out.end());
    return out;
  };
  auto change = [](const std::string& text) {
    db::Statement s(db::MainConnection(), "B");
    s.Execute(text);
  };
  // The day's stories came in over the day, not in the minute before (the refresh lists again the
  // stories changed in the minute before its last look, for a change committed late).
  change("update storychanges set changedat=changedat - interval 1 hour");
  BuildStoryList(0, State().page.editionCode, State().page.pageId);
  // The best of five of each, as the machine's other work allows.
  for (int changed = 0; changed < 2; ++changed) {
    double refreshMs = 1e9;
    bool same = true;
    size_t rows = 0;
    for (int run = 0; run < 5; ++run) {
      if (changed) {
        const std::string page = argv[3];
        change("update storyinfo2 set styfile=replace(styfile,'%Headline1','%Headline1 ') where "
               "storycode=(select max(storycode) from storypageassignmentdetails where pageno=" + page + ")");
        change("update storypageassignmentdetails set flow=if(flow='Y','N','Y') where storycode=(select "
               "min(storycode) from storypageassignmentdetails where pageno=" + page + ")");
      }
      start = Clock::now();
      RefreshStoryList(0, State().page.editionCode, State().page.pageId);
      refreshMs = std::min(refreshMs, Ms(Clock::now() - start));
      const std::vector<std::string> refreshed = labels();
      rows = refreshed.size();
      BuildStoryList(0, State().page.editionCode, State().page.pageId);
      same = same && refreshed == labels();
    }
    std::printf("palette refresh, %s: %.1f ms, %zu rows, %s a whole listing\n",
                changed ? "two stories changed" : "nothing changed", refreshMs, rows,
                same ? "the same as" : "DIFFERENT FROM");
  }

  // One flow at a point of the typical story.
  State().db.trace = nullptr;
  FetchStoryFile(argv[4], 1);
  trace.clear();
  State().db.trace = [&trace](const std::string& line) { trace.push_back(line); };
  // The fonts are loaded by the first layout of the run, not by the flow.
  BoxHandle warm = host.CreateTextBox(Fixed::fromPoints(100), 0, 1, 0, 0, 0);
  host.InsertText(warm, "Warm up the fonts");
  host.GetLineCount(warm);
  host.DeleteBox(warm, 0);
  FlowRequest request;
  request.code = argv[4];
  request.version = 1;
  request.path = kWorkingStoryFile;
  request.bodyStyleSheet = "Story Style Sheet";
  request.top = Fixed::fromPoints(140);
  request.left = Fixed::fromPoints(36);
  start = Clock::now();
  int32_t flown = FlowStoryAtPoint(request);
  double flowMs = Ms(Clock::now() - start);
  std::vector<std::string> flowTrace = trace;
  State().db.trace = nullptr;
  std::printf("flow of %s on page %s: %s\n", argv[4], argv[3],
              flown ? "laid out" : "REFUSED (the flow figure below is not a flow's)");
  Report("flow", flowMs, flowTrace, true);
  // The take the flow begins with (the similar-story check, the story's rows locked, two updates with
  // their audit copies), on its own: the story is given back first.
  ReleaseStoryFromPage(argv[4], 1);
  start = Clock::now();
  TakeStory(argv[4], 1, true, true);
  std::printf("the flow's take alone: %.1f ms\n", Ms(Clock::now() - start));
  return flown ? 0 : 1;
}
