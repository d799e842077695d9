/*
 * The Editor turns pointer presses, drags and releases into selection changes and box moves or
 * resizes on a Document. press builds a Drag plan in drag_ (a handle resize, or a move of the
 * movable selection), dragTo applies it once the pointer has gone far enough, and release applies
 * the last position and clears the plan. snapped corrects every distance against the page's snap
 * lines, and follow applies only the part of a move not yet applied. moveSelection and
 * resizeSelection run the same path with a throwaway plan, and previewDrag plans without touching
 * the document.
 */
#include "host/edit/editor.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

namespace folio::host::edit {

namespace {

// Pages are stacked down the document, pageHeight apart: with a height of 792 points, y = 1000
// points gives 1000 / 792 + 1 = page 2, clamped to 1..pageCount. A zero or negative height always
// gives page 1.
int16_t PageAt(const Document& document, int32_t y) {
  if (document.pageHeight() <= 0) return 1;
  return static_cast<int16_t>(
      std::clamp<int64_t>(int64_t{y} / document.pageHeight() + 1, 1, document.pageCount()));
}

// The item tool takes the outermost group under the point, unless a box inside it was chosen (by a
// double-click): then that box or the group of it that is selected, so that it can be moved alone.
BoxHandle PickedByItemTool(const Document& document, BoxHandle hit) {
  const std::vector<BoxHandle>& selected = document.selected();
  // Walks from the hit box out through its groups and returns the first one that is selected, so a
  // box chosen inside its group wins over that group.
  for (const Box* b = document.find(hit); b != nullptr; b = b->group != 0 ? document.find(b->group) : nullptr) {
    if (std::find(selected.begin(), selected.end(), b->handle) != selected.end()) return b->handle;
  }
  return document.outermost(hit);
}

}  // namespace

// Selects the hit box itself, not its outermost group, so the next item-tool press finds it
// selected and drags it alone.
bool Editor::selectInside(Document& document, int32_t x, int32_t y) {
  BoxHandle hit = BoxAt(document, x, y, kGrabDistance);
  if (hit == 0) return false;
  document.select(hit);
  return true;
}

bool Editor::selectOutermost(Document& document) {
  const BoxHandle current = document.selection();
  if (current == 0) return false;
  document.select(document.outermost(current));
  return true;
}

std::vector<BoxHandle> Editor::movable(const Document& document) const {
  // A box inside a selected group moves with the group, not twice.
  std::vector<BoxHandle> out;
  // A box is left out when any group above it, at any depth, is selected; handles that no longer
  // find a box are dropped. The selection's order is kept.
  std::set<BoxHandle> chosen(document.selected().begin(), document.selected().end());
  for (BoxHandle h : document.selected()) {
    bool inside = false;
    for (const Box* b = document.find(h); b != nullptr && b->group != 0; b = document.find(b->group)) {
      if (chosen.count(b->group) != 0) inside = true;
    }
    if (!inside && document.find(h) != nullptr) out.push_back(h);
  }
  return out;
}

bool Editor::ResizePlan(const Document& document, int32_t x, int32_t y, Drag* drag) {
  BoxHandle box = 0;
  Handle handle = HandleAt(document, x, y, kGrabDistance, &box);
  const Box* b = document.find(box);
  // Groups have no handles to resize. The snap lines come from the box's own page, leaving out the
  // box itself so its edges never attract it.
  if (handle == Handle::kNone || b == nullptr || b->isGroup) return false;
  drag->kind = DragKind::kResize;
  drag->handle = handle;
  drag->box = box;
  drag->start = BoundsOf(*b);
  drag->lines = LinesOf(document, b->page, {box});
  return true;
}

void Editor::MovePlan(const Document& document, const std::vector<BoxHandle>& moving, Drag* drag) {
  drag->kind = DragKind::kMove;
  // The snap lines come from the page that the top of the union lies on.
  drag->start = Union(document, moving);
  drag->lines =
      LinesOf(document, PageAt(document, drag->start.top), std::set<BoxHandle>(moving.begin(), moving.end()));
}

// dx and dy come in as the raw distance and go out corrected. A resize is worked out twice so that
// the minimum size also holds for the snapped distance.
Bounds Editor::snapped(const Drag& drag, int32_t* dx, int32_t* dy) const {
  int32_t cx = 0, cy = 0;
  if (drag.kind == DragKind::kResize) {
    Bounds b = Resized(drag.start, drag.handle, *dx, *dy, kMinimumSize);
    if (!snapping_) return b;
    SnapSides(drag.lines, b, drag.handle, kSnapDistance, &cx, &cy);
    *dx += cx, *dy += cy;
    return Resized(drag.start, drag.handle, *dx, *dy, kMinimumSize);
  }
  if (snapping_) {
    const Bounds moved{drag.start.top + *dy, drag.start.left + *dx, drag.start.bottom + *dy, drag.start.right + *dx};
    SnapMove(drag.lines, moved, kSnapDistance, &cx, &cy);
    *dx += cx, *dy += cy;
  }
  return {drag.start.top + *dy, drag.start.left + *dx, drag.start.bottom + *dy, drag.start.right + *dx};
}

bool Editor::previewDrag(const Document& document, int32_t tool, int32_t x, int32_t y, int32_t x2, int32_t y2,
                         DragPreview* out) const {
  if (tool != 0) return false;
  Drag plan;
  if (!ResizePlan(document, x, y, &plan)) {
    const BoxHandle hit = BoxAt(document, x, y, kGrabDistance);
    if (hit == 0) return false;
    // A press on a chosen box drags the whole selection; on any other, that box (its group) alone.
    const BoxHandle target = PickedByItemTool(document, hit);
    const std::vector<BoxHandle>& chosen = document.selected();
    MovePlan(document,
             std::find(chosen.begin(), chosen.end(), target) != chosen.end() ? movable(document)
                                                                          : std::vector<BoxHandle>{target},
             &plan);
  }
  // Starts as the raw pointer distance; snapped then corrects it in place.
  out->dx = x2 - x, out->dy = y2 - y;
  out->bounds = snapped(plan, &out->dx, &out->dy);
  out->xs.clear(), out->ys.clear();
  if (!snapping_) return true;
  // The moving sides that lie on a line of the page.
  const std::string sides = plan.kind == DragKind::kResize ? HandleName(plan.handle) : "tlbr";
  // An edge is reported only when it lands exactly on one of the lines, which is where snapping
  // puts it.
  auto on = [](const std::vector<int32_t>& lines, int32_t edge, std::vector<int32_t>* found) {
    if (std::find(lines.begin(), lines.end(), edge) != lines.end()) found->push_back(edge);
  };
  if (sides.find('l') != std::string::npos) on(plan.lines.lefts, out->bounds.left, &out->xs);
  if (sides.find('r') != std::string::npos) on(plan.lines.rights, out->bounds.right, &out->xs);
  if (sides.find('t') != std::string::npos) on(plan.lines.tops, out->bounds.top, &out->ys);
  if (sides.find('b') != std::string::npos) on(plan.lines.bottoms, out->bounds.bottom, &out->ys);
  return true;
}

void Editor::press(Document& document, int32_t tool, int32_t x, int32_t y, bool shift) {
  drag_ = Drag{};
  drag_.startX = x, drag_.startY = y;
  // With shift held, handles are skipped, so a shift-click always changes the selection.
  if (tool == 0 && !shift && ResizePlan(document, x, y, &drag_)) return;
  BoxHandle hit = BoxAt(document, x, y, kGrabDistance);
  if (hit == 0) {
    if (!shift) document.select(0);
    return;
  }
  BoxHandle target = tool == 0 ? PickedByItemTool(document, hit) : hit;
  if (shift) {
    document.toggleSelected(target);
  } else if (std::find(document.selected().begin(), document.selected().end(), target) ==
             document.selected().end()) {
    document.select(target);
  }
  // The content tool never drags, and a shift-press may have emptied the selection.
  if (tool != 0 || document.selected().empty()) return;
  MovePlan(document, movable(document), &drag_);
}

void Editor::follow(Document& document, int32_t dx, int32_t dy) {
  snapped(drag_, &dx, &dy);
  // dx and dy count from the drag's start, so only the change since the last call is applied: 3
  // applied and 5 now moves the boxes by 2. Repeating a position moves nothing.
  const int32_t stepX = dx - drag_.appliedX, stepY = dy - drag_.appliedY;
  if (stepX == 0 && stepY == 0) return;
  for (BoxHandle h : movable(document)) MoveBox(document, h, stepX, stepY);
  drag_.appliedX = dx, drag_.appliedY = dy;
}

void Editor::dragTo(Document& document, int32_t x, int32_t y) {
  const int32_t dx = x - drag_.startX, dy = y - drag_.startY;
  // Nothing moves until either axis passes kDragStart. After that, moving back near the start
  // still follows.
  if (!drag_.started && std::abs(dx) < kDragStart && std::abs(dy) < kDragStart) return;
  drag_.started = true;
  if (drag_.kind == DragKind::kMove) {
    follow(document, dx, dy);
  } else if (drag_.kind == DragKind::kResize) {
    // Each resize is worked out again from drag_.start, not from the box's current bounds.
    int32_t sx = dx, sy = dy;
    const Bounds b = snapped(drag_, &sx, &sy);
    Box* box = document.find(drag_.box);
    if (box == nullptr) return;
    Bounds now = BoundsOf(*box);
    if (now == b) return;
    SetBounds(document, drag_.box, b);
  }
}

void Editor::release(Document& document, int32_t x, int32_t y) {
  // A release without an active plan changes nothing.
  if (dragging()) dragTo(document, x, y);
  drag_ = Drag{};
}

bool Editor::moveSelection(Document& document, int32_t dx, int32_t dy, bool snap) {
  std::vector<BoxHandle> moving = movable(document);
  if (moving.empty()) return false;
  drag_ = Drag{};
  MovePlan(document, moving, &drag_);
  const bool was = snapping_;
  // When snap is not asked for, snapping is off only for this move and is put back afterwards.
  snapping_ = was && snap;
  drag_.started = true;
  follow(document, dx, dy);
  snapping_ = was;
  drag_ = Drag{};
  return true;
}

bool Editor::resizeSelection(Document& document, Handle handle, int32_t dx, int32_t dy) {
  const Box* b = document.find(document.selection());
  if (b == nullptr || b->isGroup || handle == Handle::kNone) return false;
  drag_ = Drag{};
  drag_.kind = DragKind::kResize;
  drag_.handle = handle;
  drag_.box = b->handle;
  drag_.start = BoundsOf(*b);
  drag_.lines = LinesOf(document, b->page, {b->handle});
  // With a start of (0, 0), dragTo reads dx and dy as the distance itself; started lets nudges
  // smaller than kDragStart go through.
  drag_.startX = 0, drag_.startY = 0;
  drag_.started = true;
  dragTo(document, dx, dy);
  drag_ = Drag{};
  return true;
}

}  // namespace folio::host::edit
