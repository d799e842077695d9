// Laying out one paragraph made of a single unbreakable word of 10k, 100k and 1M characters in a
// newspaper column (12 picas, 9 points), the whole word (height unlimited) and the part a column box of
// a page shows. Layout time should grow linearly with the length.
#include <benchmark/benchmark.h>

#include "host/text/layout.h"
#include "sdk/fixed.h"

namespace folio::host::text {
namespace {

FolioBoxRecord Column(double heightPoints) {
  FolioBoxRecord r{};
  r.top = 0, r.left = 0, r.bottom = Fixed::fromPoints(heightPoints), r.right = Fixed::fromPoints(144);
  r.shape = kShapeRectangle, r.content = kContentText, r.columns = 1;
  return r;
}

Story LongWord(int64_t length) {
  Story story;
  CharAttrs attrs;
  attrs.size = 9;
  std::string word;
  for (int64_t i = 0; i < length; ++i) word += static_cast<char>('a' + i % 26);
  story.replace(0, 0, word, attrs);
  return story;
}

void BM_LongWordWhole(benchmark::State& state) {
  Story story = LongWord(state.range(0));
  Colours colours;
  size_t lines = 0;
  for (auto _ : state) lines = LayOut(story, Column(700), {}, colours, true).lines.size();
  state.counters["lines"] = static_cast<double>(lines);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordWhole)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_LongWordInColumnBox(benchmark::State& state) {
  Story story = LongWord(state.range(0));
  Colours colours;
  for (auto _ : state) benchmark::DoNotOptimize(LayOut(story, Column(700), {}, colours).lines.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongWordInColumnBox)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folio::host::text

BENCHMARK_MAIN();
