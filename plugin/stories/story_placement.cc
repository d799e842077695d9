/*
 * Moves the boxes of one flow as a single block to a free place, or deletes them and tells the
 * user why. Every rectangle is taken in page coordinates by subtracting the page's origin, so the
 * story, the obstacles and the live area are compared on one footing. The query holds the live
 * area from the open page's grid, the column starts, and the story's extent joined over all flowed
 * boxes. It also holds every other ungrouped box on the body's page as an obstacle. FindPlacement
 * answers with one offset for all boxes or, when nothing fits, the index of the box in the way.
 */
#include "plugin/stories/story_placement.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "plugin/base/message_box.h"
#include "plugin/base/page_area.h"
#include "plugin/base/page_grid.h"
#include "plugin/base/state.h"
#include "plugin/stories/flow_placement.h"
#include "plugin/stories/in_the_way.h"
#include "plugin/stories/story_flow.h"
#include "sdk/fixed.h"

namespace folio {

namespace {

// Bounds in page coordinates (a line's end points may come in either order).
bool BoundsOf(BoxHandle box, int32_t originX, int32_t originY, Rect* out) {
  FolioBoxRecord* r = Host().GetBoxRecord(0, box, 0);
  if (r == nullptr) return false;
  *out = {std::min(r->top, r->bottom) - originY, std::min(r->left, r->right) - originX,
          std::max(r->top, r->bottom) - originY, std::max(r->left, r->right) - originX};
  Host().ReleaseBoxRecord(r, 0);
  return true;
}

// Fixed units to points with one decimal, for the message only.
std::string Points(int32_t length) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(length) / Fixed::kPoint);
  return text;
}

}  // namespace

// True without moving anything when the body's page or bounds cannot be read; false only after the
// boxes were deleted.
bool PlaceFlowedStory(const std::string& who, BoxHandle body, const std::vector<BoxHandle>& boxes) {
  int16_t page = PageOfBox(body);
  // PageOfBox gives 0 when it does not know the page; the host is asked then, and a box on no page
  // is left where it is.
  if (page == 0 && !Host().GetBoxPage(body, 0, &page)) return true;
  int32_t originX = 0, originY = 0, pageWidth = 0, pageHeight = 0;
  Host().GetPageOrigin(page, &originX, &originY);
  Host().GetPageSize(&pageWidth, &pageHeight);
  const ColumnGrid grid = OpenPageGrid();

  PlacementQuery query;
  query.live = LiveArea(grid, pageWidth, pageHeight);
  query.columnStarts = ColumnStarts(grid);
  // A grid with no positive gutter leaves no gap between the story and its neighbours.
  query.gap = grid.gutter > 0 ? Fixed::fromInches(grid.gutter) : 0;
  Rect bodyBounds;
  if (!BoundsOf(body, originX, originY, &bodyBounds)) return true;
  query.anchorLeft = bodyBounds.left;
  query.story = bodyBounds;
  for (BoxHandle box : boxes) {
    Rect r;
    if (!BoundsOf(box, originX, originY, &r)) continue;
    // The story's extent is the union of the body and every flowed box whose record can be read
    // (headlines, pictures and captions stand outside the body).
    query.story = {std::min(query.story.top, r.top), std::min(query.story.left, r.left),
                   std::max(query.story.bottom, r.bottom), std::max(query.story.right, r.right)};
  }
  // What stands on this page already; boxes on the pasteboard are in nobody's way.
  const std::set<BoxHandle> own(boxes.begin(), boxes.end());
  std::vector<BoxHandle> standing;
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    // The flow's own boxes and grouped boxes are skipped; `standing` is filled in step with
    // `obstacles`, so the blocker index of the placement names a box in it.
    if (own.count(box) != 0 || Host().IsBoxGrouped(box) || PageOfBox(box) != page) continue;
    Rect r;
    if (!BoundsOf(box, originX, originY, &r)) continue;
    query.obstacles.push_back(r);
    standing.push_back(box);
  }

  const Placement placement = FindPlacement(query);
  if (placement.fits) {
    // An offset of zero means the story already stands where it may.
    if (placement.dx == 0 && placement.dy == 0) return true;
    for (BoxHandle box : boxes) {
      FolioBoxRecord* r = Host().GetBoxRecord(0, box, 0);
      if (r == nullptr) continue;
      // Every box moves by the same offset, so the layout the flow made is kept.
      const int32_t top = r->top + placement.dy, left = r->left + placement.dx;
      Host().ReleaseBoxRecord(r, 0);
      MoveBox(box, top, left);
    }
    return true;
  }
  // Named before the boxes go.
  const std::string covers =
      placement.blocker >= 0 ? WhatIsInTheWay(standing[static_cast<size_t>(placement.blocker)]) : "";
  for (BoxHandle box : boxes) Host().DeleteBox(box, 0);
  std::string text = who + " cannot be flowed here: it needs " + Points(query.story.width()) + " x " +
                     Points(query.story.height()) + " pt, and no free place inside the page's margins (" +
                     Points(query.live.width()) + " x " + Points(query.live.height()) + " pt) is that large";
  if (!covers.empty()) text += "; where it was dropped it would cover " + covers;
  ShowMessage((text + ".").c_str(), "Error");
  return false;
}

}  // namespace folio
