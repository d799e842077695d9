// What a live front end waits for, on a made page (the demo's front page): one drag step's answer
// (the move, the box model as JSON, the regions it touched drawn again and sent as PNG at screen
// scale) and a whole page drawn at 1.5 times. Host time (CPU time), median of many runs.
//   serve_bench ROOT 'C:\Layoutpages\...\page.lyd' [RUNS]     (bench/serve_bench.sh finds the page)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "host/services/layout_host.h"
#include "host/session/serve.h"
#include "host/session/session.h"
#include "host/session/state_json.h"
#include "platform/control.h"
#include "sdk/fixed.h"

using namespace folio::host;
using folio::Fixed;

namespace {

// The host's own time (the thread's CPU time): the machine is shared, and waiting for a core is no
// part of what the host costs.
struct CpuClock {
  using time_point = double;
  static double now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  }
};

double Millis(double since) { return CpuClock::now() - since; }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: serve_bench ROOT WINDOWS_PATH [RUNS]\n");
    return 2;
  }
  const int runs = argc > 3 ? std::max(5, std::atoi(argv[3])) : 60;
  folio::platform::SetRoot(argv[1]);
  Transcript transcript;
  LayoutHost host(transcript);
  Session session(host, nullptr);
  if (!host.OpenDocument(argv[2])) {
    std::fprintf(stderr, "serve_bench: cannot open %s\n", argv[2]);
    return 2;
  }
  Document& d = *host.workspace().front();
  // The biggest group on the page (a flowed story) is the one dragged.
  const Box* dragged = nullptr;
  for (const auto& b : d.boxes()) {
    if (b->isGroup && b->group == 0 && (dragged == nullptr || b->members.size() > dragged->members.size()))
      dragged = b.get();
  }
  if (dragged == nullptr) {
    std::fprintf(stderr, "serve_bench: the page has no group to drag\n");
    return 2;
  }
  const double screen = 1.5;
  const FolioBoxRecord start = dragged->record;
  const double x = Fixed::toPoints(start.left) + 20, y = Fixed::toPoints(start.top) + 20;
  std::string png, error;
  int w = 0, h = 0;
  // The page as the front end first shows it, then the drag.
  session.pageView().changes(&d);
  if (!session.pageView().render(d, 1, screen, nullptr, host.caches(), &png, &w, &h, &error)) {
    std::fprintf(stderr, "serve_bench: %s\n", error.c_str());
    return 2;
  }
  session.editor().setSnapping(false);
  session.editor().press(d, 0, Fixed::fromPoints(x), Fixed::fromPoints(y), false);
  std::vector<double> steps, models, pictures;
  size_t answerBytes = 0;
  int regionWide = 0, regionHigh = 0;
  for (int i = 1; i <= runs; ++i) {
    auto t0 = CpuClock::now();
    session.editor().dragTo(d, Fixed::fromPoints(x + (i % 2 == 0 ? 0 : 3)),
                            Fixed::fromPoints(y + 0.5 * (i % 3)));
    std::vector<render::Region> dirty = session.pageView().changes(&d);
    auto tm = CpuClock::now();
    std::string model = ModelJson(session).dump();
    models.push_back(Millis(tm));
    text::Rect all = dirty.empty() ? text::Rect{0, 0, 1, 1} : dirty.front().rect;
    for (const auto& r : dirty) {
      all = {std::min(all.top, r.rect.top), std::min(all.left, r.rect.left),
             std::max(all.bottom, r.rect.bottom), std::max(all.right, r.rect.right)};
    }
    auto tp = CpuClock::now();
    if (!session.pageView().render(d, 1, screen, &all, host.caches(), &png, &w, &h, &error)) return 2;
    pictures.push_back(Millis(tp));
    std::string encoded = Base64(png);
    steps.push_back(Millis(t0));
    answerBytes = model.size() + encoded.size();
    regionWide = w, regionHigh = h;
  }
  session.editor().release(d, Fixed::fromPoints(x), Fixed::fromPoints(y));
  std::vector<double> pages;
  for (int i = 0; i < std::max(5, runs / 4); ++i) {
    render::PageView fresh;
    auto t0 = CpuClock::now();
    if (!fresh.render(d, 1, screen, nullptr, host.caches(), &png, &w, &h, &error)) return 2;
    pages.push_back(Millis(t0));
  }
  std::printf("page %s: %zu boxes, dragging a group of %zu\n", d.name().c_str(), d.boxes().size(),
              dragged->members.size());
  std::printf(
      "drag step answer (move, model JSON, region PNG at %.1fx): median %.2f ms, %zu bytes "
      "(model %.2f ms, region drawn and encoded %.2f ms, %dx%d)\n",
      screen, Median(steps), answerBytes, Median(models), Median(pictures), regionWide, regionHigh);
  std::printf("whole page at %.1fx (%dx%d PNG, %zu bytes): median %.2f ms\n", screen, w, h, png.size(),
              Median(pages));
  return 0;
}
