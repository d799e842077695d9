#include "plugin/stories/flow_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace folio {

namespace {

// Story columns and the page's columns are measured in different units (inches in the story file,
// margins and a column count on the page): a story one column wide may end a fraction of a point
// past the margin without leaving the page's column.
constexpr int32_t kTolerance = 1 << 15;  // half a point

bool Inside(const Rect& r, const Rect& live) {
  return r.left >= live.left - kTolerance && r.right <= live.right + kTolerance &&
         r.top >= live.top - kTolerance && r.bottom <= live.bottom + kTolerance;
}

Rect Moved(const Rect& r, int32_t dx, int32_t dy) {
  return {r.top + dy, r.left + dx, r.bottom + dy, r.right + dx};
}

int FirstCovered(const Rect& r, const std::vector<Rect>& obstacles) {
  for (size_t i = 0; i < obstacles.size(); ++i) {
    if (Overlaps(r, obstacles[i])) return static_cast<int>(i);
  }
  return -1;
}

void AddUnique(std::vector<int32_t>* v, int32_t x) {
  if (std::find(v->begin(), v->end(), x) == v->end()) v->push_back(x);
}

}  // namespace

bool Overlaps(const Rect& a, const Rect& b) {
  // A rule is a box without height or width: it still stands in the way.
  const int32_t bTop = b.top, bBottom = std::max(b.bottom, b.top + 1), bLeft = b.left,
                bRight = std::max(b.right, b.left + 1);
  return a.left < bRight && a.right > bLeft && a.top < bBottom && a.bottom > bTop;
}

Placement FindPlacement(const PlacementQuery& q) {
  Placement best;
  best.blocker = FirstCovered(q.story, q.obstacles);
  // Across: the body on a column start (or, without a grid, where it was dropped or against a
  // margin). Down: where it was dropped, against a margin, or beside something in the way. The
  // nearest free place lies at one of these.
  std::vector<int32_t> dxs, dys;
  if (q.columnStarts.empty()) {
    AddUnique(&dxs, 0);
    AddUnique(&dxs, q.live.left - q.story.left);
    AddUnique(&dxs, q.live.right - q.story.right);
    for (const Rect& o : q.obstacles) {
      AddUnique(&dxs, o.right + q.gap - q.story.left);
      AddUnique(&dxs, o.left - q.gap - q.story.right);
    }
  } else {
    for (int32_t start : q.columnStarts) AddUnique(&dxs, start - q.anchorLeft);
  }
  AddUnique(&dys, 0);
  AddUnique(&dys, q.live.top - q.story.top);
  AddUnique(&dys, q.live.bottom - q.story.bottom);
  for (const Rect& o : q.obstacles) {
    AddUnique(&dys, std::max(o.bottom, o.top + 1) + q.gap - q.story.top);
    AddUnique(&dys, o.top - q.gap - q.story.bottom);
  }
  double bestDistance = -1;
  for (int32_t dx : dxs) {
    for (int32_t dy : dys) {
      const Rect r = Moved(q.story, dx, dy);
      if (!Inside(r, q.live) || FirstCovered(r, q.obstacles) >= 0) continue;
      const double d = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
      if (bestDistance < 0 || d < bestDistance) {
        bestDistance = d;
        best.fits = true;
        best.dx = dx;
        best.dy = dy;
      }
    }
  }
  return best;
}

}  // namespace folio
