// Snapping: while boxes move or a handle is dragged, their edges are drawn to the page's column
// grid, its margins and the edges of the other boxes on the page, when one lies within the snap
// distance. A box's left edge snaps to where columns start, its right edge to where they end.
#ifndef FOLIOSET_HOST_EDIT_SNAP_H_
#define FOLIOSET_HOST_EDIT_SNAP_H_

#include <cstdint>
#include <set>
#include <vector>

#include "host/edit/geometry.h"

namespace folio::host::edit {

// About a gutter: near enough that a box dropped close to a column lands on it.
inline constexpr int32_t kSnapDistance = 12 << 16;

// The lines an edge may snap to on a page (document coordinates): columns' starts and ends, margins
// and the other boxes' edges.
struct SnapLines {
  std::vector<int32_t> lefts, rights, tops, bottoms;
};
// The lines of a page, leaving out the boxes in `moving` (and their members and groups).
SnapLines LinesOf(const Document& document, int16_t page, const std::set<BoxHandle>& moving);

// The correction (added to dx, dy) that brings bounds moved by dx, dy onto the nearest lines, per
// axis, when within `distance`; 0 where none is near.
void SnapMove(const SnapLines& lines, const Bounds& moved, int32_t distance, int32_t* cx, int32_t* cy);
// The same for the sides a handle moves (bounds already resized).
void SnapSides(const SnapLines& lines, const Bounds& resized, Handle handle, int32_t distance, int32_t* cx,
               int32_t* cy);

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_SNAP_H_
