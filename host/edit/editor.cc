#include "host/edit/editor.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace folio::host::edit {

namespace {

int16_t PageAt(const Document& document, int32_t y) {
  if (document.pageHeight() <= 0) return 1;
  return static_cast<int16_t>(
      std::clamp<int64_t>(int64_t{y} / document.pageHeight() + 1, 1, document.pageCount()));
}

// The item tool takes the outermost group under the point, unless a box inside it was chosen (by a
// double-click): then that box or the group of it that is selected, so that it can be moved alone.
BoxHandle PickedByItemTool(const Document& document, BoxHandle hit) {
  const std::vector<BoxHandle>& selected = document.selected();
  for (const Box* b = document.find(hit); b != nullptr; b = b->group != 0 ? document.find(b->group) : nullptr) {
    if (std::find(selected.begin(), selected.end(), b->handle) != selected.end()) return b->handle;
  }
  return document.outermost(hit);
}

}  // namespace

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

void Editor::press(Document& document, int32_t tool, int32_t x, int32_t y, bool shift) {
  drag_ = Drag{};
  drag_.startX = x, drag_.startY = y;
  if (tool == 0 && !shift) {
    BoxHandle box = 0;
    Handle handle = HandleAt(document, x, y, kGrabDistance, &box);
    const Box* b = document.find(box);
    if (handle != Handle::kNone && b != nullptr && !b->isGroup) {
      drag_.kind = DragKind::kResize;
      drag_.handle = handle;
      drag_.box = box;
      drag_.start = BoundsOf(*b);
      drag_.lines = LinesOf(document, b->page, {box});
      return;
    }
  }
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
  if (tool != 0 || document.selected().empty()) return;
  drag_.kind = DragKind::kMove;
  std::vector<BoxHandle> moving = movable(document);
  drag_.start = Union(document, moving);
  drag_.lines =
      LinesOf(document, PageAt(document, drag_.start.top), std::set<BoxHandle>(moving.begin(), moving.end()));
}

void Editor::follow(Document& document, int32_t dx, int32_t dy) {
  if (snapping_) {
    int32_t cx = 0, cy = 0;
    Bounds moved{drag_.start.top + dy, drag_.start.left + dx, drag_.start.bottom + dy,
                 drag_.start.right + dx};
    SnapMove(drag_.lines, moved, kSnapDistance, &cx, &cy);
    dx += cx, dy += cy;
  }
  const int32_t stepX = dx - drag_.appliedX, stepY = dy - drag_.appliedY;
  if (stepX == 0 && stepY == 0) return;
  for (BoxHandle h : movable(document)) MoveBox(document, h, stepX, stepY);
  drag_.appliedX = dx, drag_.appliedY = dy;
}

void Editor::dragTo(Document& document, int32_t x, int32_t y) {
  const int32_t dx = x - drag_.startX, dy = y - drag_.startY;
  if (!drag_.started && std::abs(dx) < kDragStart && std::abs(dy) < kDragStart) return;
  drag_.started = true;
  if (drag_.kind == DragKind::kMove) {
    follow(document, dx, dy);
  } else if (drag_.kind == DragKind::kResize) {
    Bounds b = Resized(drag_.start, drag_.handle, dx, dy, kMinimumSize);
    if (snapping_) {
      int32_t cx = 0, cy = 0;
      SnapSides(drag_.lines, b, drag_.handle, kSnapDistance, &cx, &cy);
      b = Resized(drag_.start, drag_.handle, dx + cx, dy + cy, kMinimumSize);
    }
    Box* box = document.find(drag_.box);
    if (box == nullptr) return;
    Bounds now = BoundsOf(*box);
    if (now == b) return;
    SetBounds(document, drag_.box, b);
  }
}

void Editor::release(Document& document, int32_t x, int32_t y) {
  if (dragging()) dragTo(document, x, y);
  drag_ = Drag{};
}

bool Editor::moveSelection(Document& document, int32_t dx, int32_t dy, bool snap) {
  std::vector<BoxHandle> moving = movable(document);
  if (moving.empty()) return false;
  drag_ = Drag{};
  drag_.kind = DragKind::kMove;
  drag_.start = Union(document, moving);
  drag_.lines =
      LinesOf(document, PageAt(document, drag_.start.top), std::set<BoxHandle>(moving.begin(), moving.end()));
  const bool was = snapping_;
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
  drag_.startX = 0, drag_.startY = 0;
  drag_.started = true;
  dragTo(document, dx, dy);
  drag_ = Drag{};
  return true;
}

}  // namespace folio::host::edit
