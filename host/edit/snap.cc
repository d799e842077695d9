/*
 * Collects the edges a dragged box may snap to and works out the offset that lands it on the
 * nearest one. LinesOf is built for one page from its margins, column edges and the boxes that
 * stay put. SnapMove and SnapSides then test the moved bounds against those lists, x and y apart,
 * and return a correction to add to the drag.
 */
#include "host/edit/snap.h"

#include <algorithm>
#include <cstdlib>

namespace folio::host::edit {

namespace {

// The nearest line to `edge` within `distance`: sets *best (a correction) when it beats it.
void Nearest(const std::vector<int32_t>& lines, int32_t edge, int32_t distance, int64_t* best) {
  for (int32_t line : lines) {
    int64_t d = int64_t{line} - edge;
    // The distance is inclusive, and ties keep the earlier line and the earlier list. So when a
    // left and a right line are equally near, the left edge wins.
    if (std::llabs(d) <= distance && std::llabs(d) < std::llabs(*best)) *best = d;
  }
}

// Half the range, so that llabs of it is defined and any offset within the distance beats it.
constexpr int64_t kNone = INT64_MAX / 2;

}  // namespace

SnapLines LinesOf(const Document& document, int16_t page, const std::set<BoxHandle>& moving) {
  SnapLines out;
  const PageGrid& g = document.grid();
  const int64_t origin = document.pageOriginY(page);
  const int64_t left = g.left, right = int64_t{document.pageWidth()} - g.right;
  // Both margins go into lefts and rights, so either edge of a box can meet either margin. Tops
  // are shifted by the page's origin because pages are stacked.
  out.lefts = {static_cast<int32_t>(left), static_cast<int32_t>(right)};
  out.rights = out.lefts;
  out.tops = {static_cast<int32_t>(origin + g.top),
              static_cast<int32_t>(origin + document.pageHeight() - g.bottom)};
  out.bottoms = out.tops;
  for (const auto& [start, end] : ColumnEdges(g, document.pageWidth())) {
    out.lefts.push_back(start);
    out.rights.push_back(end);
  }
  // A box in a moving group moves with it; so do the groups holding a moving box.
  auto moves = [&](const Box& b) {
    // The walk climbs the group chain and ends at a box with no group or one the document does not
    // find.
    for (BoxHandle h = b.handle; h != 0;) {
      if (moving.count(h) != 0) return true;
      const Box* at = document.find(h);
      h = at == nullptr ? 0 : at->group;
    }
    return false;
  };
  for (const auto& b : document.boxes()) {
    if (b->isGroup || b->page != page || moves(*b)) continue;
    Bounds r = BoundsOf(*b);
    for (auto* v : {&out.lefts, &out.rights}) v->insert(v->end(), {r.left, r.right});
    for (auto* v : {&out.tops, &out.bottoms}) v->insert(v->end(), {r.top, r.bottom});
  }
  return out;
}

void SnapMove(const SnapLines& lines, const Bounds& moved, int32_t distance, int32_t* cx, int32_t* cy) {
  int64_t bx = kNone, by = kNone;
  // Example: a left edge at 100 near a line at 96 gives -4; a right edge at 300 near a line at 302
  // then gives 2, which is nearer and wins for x.
  Nearest(lines.lefts, moved.left, distance, &bx);
  Nearest(lines.rights, moved.right, distance, &bx);
  Nearest(lines.tops, moved.top, distance, &by);
  Nearest(lines.bottoms, moved.bottom, distance, &by);
  *cx = bx == kNone ? 0 : static_cast<int32_t>(bx);
  *cy = by == kNone ? 0 : static_cast<int32_t>(by);
}

void SnapSides(const SnapLines& lines, const Bounds& resized, Handle handle, int32_t distance, int32_t* cx,
               int32_t* cy) {
  int64_t bx = kNone, by = kNone;
  // The handle's name says which sides it moves: "tr" tests tops and rights. kNone has an empty
  // name and gets no correction.
  const std::string name = HandleName(handle);
  if (name.find('l') != std::string::npos) Nearest(lines.lefts, resized.left, distance, &bx);
  if (name.find('r') != std::string::npos) Nearest(lines.rights, resized.right, distance, &bx);
  if (name.find('t') != std::string::npos) Nearest(lines.tops, resized.top, distance, &by);
  if (name.find('b') != std::string::npos) Nearest(lines.bottoms, resized.bottom, distance, &by);
  *cx = bx == kNone ? 0 : static_cast<int32_t>(bx);
  *cy = by == kNone ? 0 : static_cast<int32_t>(by);
}

}  // namespace folio::host::edit
