// The story desk's copy fit answering a keystroke: a 1,000-word story set with the layout host's own
// text engine on a page template's style sheets, one character typed between two fits (as the desk
// asks while a reporter types). bench/desk_copyfit_bench.sh lays out the workstation and runs it.
//   desk_copyfit_bench ROOT TEMPLATE [benchmark options]   (TEMPLATE a Windows path on ROOT)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/control.h"
#include "web/server/desk/copy_fit.h"
#include "web/server/desk/desk_story.h"

namespace {

std::string g_template;

folio::desk::Story ThousandWords() {
  static const char* const kWords[] = {"the", "harbour", "ferry", "returned", "on", "Monday", "after",
                                       "a", "refit", "that", "cost", "the", "city", "48", "million,",
                                       "engineers", "said", "yesterday", "evening."};
  folio::desk::Story story;
  story.code = "BENCH";
  story.headlines = {"Ferry returns"};
  story.byline = "By Dana Demo";
  story.columns = 2;
  folio::desk::Paragraph paragraph;
  std::string text;
  for (int w = 0; w < 1000; ++w) {
    text += kWords[w % (sizeof kWords / sizeof *kWords)];
    text += ' ';
    if (w % 80 == 79) {
      story.body.push_back({folio::desk::Run{text}});
      text.clear();
    }
  }
  if (!text.empty()) story.body.push_back({folio::desk::Run{text}});
  story.body[3].push_back(folio::desk::Run{"very", false, true});
  return story;
}

void BM_CopyFitKeystroke(benchmark::State& state) {
  folio::desk::Story story = ThousandWords();
  std::string error;
  folio::desk::CopyFit fit;
  int typed = 0;
  for (auto _ : state) {
    story.body.back().back().text += static_cast<char>('a' + typed++ % 26);
    if (!folio::desk::FitCopy(folio::desk::WriteStoryFile(story), g_template, &fit, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(fit.lines);
  }
  state.counters["lines"] = fit.lines;
}
BENCHMARK(BM_CopyFitKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: desk_copyfit_bench ROOT TEMPLATE [benchmark options]\n");
    return 2;
  }
  folio::platform::SetRoot(argv[1]);
  g_template = argv[2];
  argv[2] = argv[0];
  int rest = argc - 2;
  benchmark::Initialize(&rest, argv + 2);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
