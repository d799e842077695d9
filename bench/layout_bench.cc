// Laying out and drawing a broadsheet page (22 x 33 cm) of 40 text boxes (ragged, and justified), and
// laying one box out again after an edit.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <string>

#include "host/render/box_layout.h"
#include "host/render/render.h"
#include "host/text/tagged_import.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

// Points per centimetre: 72 points to the inch, divided by 2.54 centimetres to the inch.
constexpr double kCm = 72 / 2.54;
constexpr int kBoxes = 40;

// justified: the boxes' paragraphs set justified, as a newspaper's body text is.
std::unique_ptr<Document> Broadsheet(bool justified = false) {
  auto doc = std::make_unique<Document>(Fixed::fromPoints(22 * kCm), Fixed::fromPoints(33 * kCm), 1);
  std::string story =
      "<B>CITY DESK<B> \x96 The council met on <I>Monday<I> to settle the budget for the coming year, and "
      "the "
      "debate ran late into the evening as members weighed roads against schools. ";
  for (int i = 0; i < kBoxes; ++i) {
    // The page is a grid of 4 columns and 10 rows. For example, box 17 is at column 17 % 4 = 1 and
    // row 17 / 4 = 4.
    int col = i % 4, row = i / 4;
    // Each cell is 22 cm / 4, about 155.9 points wide, and 33 cm / 10, about 93.5 points high.
    double w = 22 * kCm / 4, h = 33 * kCm / 10;
    FolioBoxRecord r{};
    // Each box is inset 2 points from its cell's edges, which leaves a 4-point gutter between
    // neighbours.
    r.top = Fixed::fromPoints(row * h + 2), r.left = Fixed::fromPoints(col * w + 2);
    r.bottom = Fixed::fromPoints((row + 1) * h - 2), r.right = Fixed::fromPoints((col + 1) * w - 2);
    r.shape = kShapeRectangle, r.content = kContentText, r.columns = 1;
    Box& box = doc->addBox(r);
    // The imported text is the leading tag followed by the story repeated four times, more than a
    // cell holds.
    std::string text = "<z9>";
    for (int k = 0; k < 4; ++k) text += story;
    text::ImportTaggedText(box.story, doc->styles(), doc->colours(), text);
    if (justified) {
      // The paragraphs are changed in place, and the story is touched afterwards.
      for (int32_t p = 0; p < box.story.paragraphCount(); ++p) box.story.paragraph(p).alignment = 3;
      box.story.touch();
    }
  }
  return doc;
}

void BM_LayOutPage(benchmark::State& state) {
  auto doc = Broadsheet(state.range(0) != 0);
  HostCaches caches;
  for (auto _ : state) {
    // The layout cache is cleared on every iteration, so each box is laid out anew instead of
    // being taken from the cache.
    caches.layouts.clear();
    for (const auto& box : doc->boxes())
      benchmark::DoNotOptimize(LayoutOfBox(caches, *doc, *box)->lines.size());
  }
  // The iteration count times kBoxes, with kIsRate and kInvert, gives the seconds per box rather
  // than boxes per second.
  state.counters["seconds_per_box"] = benchmark::Counter(
      state.iterations() * kBoxes, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Argument 0 lays out the ragged page and 1 the justified one.
BENCHMARK(BM_LayOutPage)->ArgName("justified")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayOutAndRenderPage(benchmark::State& state) {
  auto doc = Broadsheet();
  HostCaches caches;
  // The surface has one pixel per point: 22 cm gives 623 pixels wide and 33 cm gives 935 high. The
  // surface is reused by every iteration, and only the context is made anew each time.
  int w = static_cast<int>(22 * kCm), h = static_cast<int>(33 * kCm);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  for (auto _ : state) {
    caches.layouts.clear();
    cairo_t* cr = cairo_create(surface);
    render::DrawPage(cr, *doc, 1, caches);
    cairo_destroy(cr);
  }
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_LayOutAndRenderPage)->Unit(benchmark::kMillisecond);

void BM_RelayOneBoxAfterEdit(benchmark::State& state) {
  auto doc = Broadsheet();
  HostCaches caches;
  // Every box is laid out before timing, so the loop measures only box 17's layout while the other
  // 39 stay in the cache.
  for (const auto& box : doc->boxes()) LayoutOfBox(caches, *doc, *box);
  Box& box = *doc->boxes()[17];
  for (auto _ : state) {
    box.story.replace(10, 10, "x");
    benchmark::DoNotOptimize(LayoutOfBox(caches, *doc, box)->lines.size());
    box.story.replace(10, 11, "");
  }
}
BENCHMARK(BM_RelayOneBoxAfterEdit)->Unit(benchmark::kMicrosecond);

// The two page images of a page save (8-bit bitmaps at 0.1 and 1.5), written to files; the text laid
// out already, as after editing.
void BM_PageImages(benchmark::State& state) {
  auto doc = Broadsheet();
  HostCaches caches;
  for (const auto& box : doc->boxes()) LayoutOfBox(caches, *doc, *box);
  // The files are overwritten on every iteration and removed once the loop ends.
  std::string small = "/tmp/folio_bench_page10.bmp", large = "/tmp/folio_bench_page100.bmp";
  for (auto _ : state) {
    // Scales 0.1 and 1.5 are the small and large page images of a save.
    render::ExportPage(*doc, 1, kExportBmp8, small, 0.1, caches, nullptr);
    render::ExportPage(*doc, 1, kExportBmp8, large, 1.5, caches, nullptr);
  }
  std::remove(small.c_str());
  std::remove(large.c_str());
}
BENCHMARK(BM_PageImages)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace folio::host

BENCHMARK_MAIN();
