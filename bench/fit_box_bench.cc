// Fitting a story box to its text: a 30-point box grown in 3-point steps to a story of 20 paragraphs
// (about 2700 points at 120 points wide), and a page-high box shrunk to it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "host/services/layout_host.h"
#include "host/ui/transcript.h"
#include "plugin/base/state.h"
#include "plugin/tools/operations.h"
#include "sdk/fixed.h"

namespace folio {
namespace {

std::string Story() {
  std::string paragraph =
      "The council met on Monday to settle the budget for the coming year, and the debate ran late into "
      "the evening as members weighed roads against schools and the harbour against the parks. ";
  std::string text;
  // Each copy of the paragraph ends in "\r", the paragraph break, so the story has 20 paragraphs.
  for (int i = 0; i < 20; ++i) text += paragraph + "\r";
  return text;
}

// Builds one 120-point-wide text box on a 612 x 4000 page and fills it with the story. Each
// iteration then sets the box to startHeight and fits it, and counts how far the bottom moved in
// 3-point steps.
void Fit(benchmark::State& state, double startHeight) {
  ScopedState scoped;
  host::Transcript transcript;
  host::LayoutHost host(transcript);
  // The plug-in state's host is this local host for the whole run.
  State().binding.host = &host;
  host.newDocument(Fixed::fromPoints(612), Fixed::fromPoints(4000));
  FolioBoxRecord* record = host.NewBoxRecord(kShapeRectangle, kContentText, 0);
  record->top = Fixed::fromPoints(20), record->left = Fixed::fromPoints(72);
  record->right = Fixed::fromPoints(192);
  BoxHandle box = host.CreateBox(record, 0, 0, 1);
  host.SetTextSelection(box, 0, 0);
  host.InsertText(box, Story().c_str());
  int64_t steps = 0;
  for (auto _ : state) {
    // The bottom is reset on every iteration so that each fit starts from the same height, not
    // from the box the previous iteration left fitted.
    record->bottom = record->top + Fixed::fromPoints(startHeight);
    host.ApplyBoxRecord(record, box, 0, 1);
    FitBoxToText(box);
    FolioBoxRecord* fitted = host.GetBoxRecord(0, box, 0);
    // Growing from 30 to about 2700 points moves the bottom about 2670 points, so 2670 / 3 gives
    // about 890 steps. Shrinking from 3800 gives about (3800 - 2700) / 3, which is about 367
    // steps.
    steps += std::abs(fitted->bottom - record->bottom) / (3 * Fixed::kPoint);
    host.ReleaseBoxRecord(fitted, 1);
  }
  host.ReleaseBoxRecord(record, 1);
  // The total of steps is averaged over the iterations, so the counter shows the steps of one fit.
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps) / state.iterations());
}

void BM_FitGrowing(benchmark::State& state) { Fit(state, 30); }
void BM_FitShrinking(benchmark::State& state) { Fit(state, 3800); }
BENCHMARK(BM_FitGrowing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitShrinking)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folio

BENCHMARK_MAIN();
