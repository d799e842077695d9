/*
 * Changes box geometry in document coordinates and finds what lies under a point. One table pairs
 * each of the eight handles with its name and the sides it moves; HandleName, HandleNamed,
 * HandlePoint and Resized all read it, so its rows decide what a handle does. MoveBox shifts a box
 * and, through a stack, everything below it, while SetBounds and ResizeBox change a single
 * non-group box. All three then ask the document to refit the group holding the box and mark the
 * document dirty. BoxAt and HandleAt test a point against the ordered bounds from BoundsOf.
 */
#include "host/edit/geometry.h"

#include <algorithm>

namespace folio::host::edit {

namespace {

struct HandleSides {
  Handle handle;
  const char* name;
  bool top, left, bottom, right;  // the sides the handle moves
};
// No row sets both top and bottom, or both left and right, so a drag moves at most one side on
// each axis.
constexpr HandleSides kSides[] = {
    {Handle::kTopLeft, "tl", true, true, false, false},    {Handle::kTop, "t", true, false, false, false},
    {Handle::kTopRight, "tr", true, false, false, true},   {Handle::kRight, "r", false, false, false, true},
    {Handle::kBottomRight, "br", false, false, true, true}, {Handle::kBottom, "b", false, false, true, false},
    {Handle::kBottomLeft, "bl", false, true, true, false}, {Handle::kLeft, "l", false, true, false, false},
};

const HandleSides* SidesOf(Handle handle) {
  for (const auto& s : kSides) {
    if (s.handle == handle) return &s;
  }
  // Reached for Handle::kNone or any value outside the table; callers take null as "no sides".
  return nullptr;
}

// One side moved by d against its opposite side, stopping at the minimum extent (or at the present
// extent when that is smaller already, as for a line).
void MoveSide(int32_t* side, int32_t opposite, int32_t d, int32_t minimum, bool low) {
  // Extents are taken in 64 bits so that sides near the int32 ends cannot overflow. Example:
  // top=20, bottom=100, d=90, minimum=10 gives extent 80 and least 10; moved 110 would leave
  // extent -10, so top stops at 90. A line has extent 0 and so least 0: its side may reach the
  // opposite side but not pass it.
  int64_t extent = low ? int64_t{opposite} - *side : int64_t{*side} - opposite;
  int64_t least = std::min<int64_t>(minimum, std::max<int64_t>(extent, 0));
  int64_t moved = int64_t{*side} + d;
  int64_t newExtent = low ? int64_t{opposite} - moved : moved - opposite;
  if (newExtent < least) moved = low ? int64_t{opposite} - least : int64_t{opposite} + least;
  *side = static_cast<int32_t>(std::clamp<int64_t>(moved, INT32_MIN, INT32_MAX));
}

}  // namespace

const char* HandleName(Handle handle) {
  const HandleSides* s = SidesOf(handle);
  return s ? s->name : "";
}

Handle HandleNamed(const std::string& name) {
  for (const auto& s : kSides) {
    if (name == s.name) return s.handle;
  }
  return Handle::kNone;
}

void HandlePoint(const Bounds& b, Handle handle, int32_t* x, int32_t* y) {
  const HandleSides* s = SidesOf(handle);
  // The sum is taken in 64 bits so that the middle stays right when both sides lie near the int32
  // limits.
  int32_t midX = static_cast<int32_t>((int64_t{b.left} + b.right) / 2);
  // A null entry (kNone) falls back to the centre on both axes.
  int32_t midY = static_cast<int32_t>((int64_t{b.top} + b.bottom) / 2);
  *x = s == nullptr ? midX : s->left ? b.left : s->right ? b.right : midX;
  *y = s == nullptr ? midY : s->top ? b.top : s->bottom ? b.bottom : midY;
}

Bounds BoundsOf(const Box& box) {
  const FolioBoxRecord& r = box.record;
  return {std::min(r.top, r.bottom), std::min(r.left, r.right), std::max(r.top, r.bottom),
          std::max(r.left, r.right)};
}

Bounds Union(const Document& document, const std::vector<BoxHandle>& boxes) {
  Bounds out;
  bool first = true;
  for (BoxHandle h : boxes) {
    const Box* b = document.find(h);
    if (b == nullptr) continue;
    Bounds r = BoundsOf(*b);
    if (first) {
      out = r;
      first = false;
    } else {
      out = {std::min(out.top, r.top), std::min(out.left, r.left), std::max(out.bottom, r.bottom),
             std::max(out.right, r.right)};
    }
  }
  return out;
}

void MoveBox(Document& document, BoxHandle handle, int32_t dx, int32_t dy) {
  Box* box = document.find(handle);
  if (box == nullptr) return;
  // A stack is used rather than recursion. Popping a group pushes its members, so nested groups
  // are reached at any depth, and the group boxes themselves are shifted too.
  std::vector<BoxHandle> todo = {handle};
  while (!todo.empty()) {
    Box* b = document.find(todo.back());
    todo.pop_back();
    if (b == nullptr) continue;
    FolioBoxRecord& r = b->record;
    auto shift = [](int32_t v, int32_t d) {
      // The shift saturates at the int32 limits instead of wrapping.
      return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
    };
    r.top = shift(r.top, dy), r.bottom = shift(r.bottom, dy);
    r.left = shift(r.left, dx), r.right = shift(r.right, dx);
    if (document.pageHeight() > 0) {
      // The page is the one holding the upper edge. With a page height of 792 points, a top at 800
      // gives 800/792+1 = 2. The clamp keeps the page within 1..pageCount, and a zero page height
      // skips the division.
      int64_t page = std::min(r.top, r.bottom) / document.pageHeight() + 1;
      b->page = static_cast<int16_t>(std::clamp<int64_t>(page, 1, document.pageCount()));
    }
    for (BoxHandle m : b->members) todo.push_back(m);
  }
  // Refitting is asked for once, after every member has moved, and only for the group holding the
  // box that was passed in.
  if (box->group != 0) document.updateGroupBounds(box->group);
  document.setDirty(true);
}

Bounds Resized(const Bounds& b, Handle handle, int32_t dx, int32_t dy, int32_t minimum) {
  Bounds out = b;
  const HandleSides* s = SidesOf(handle);
  if (s == nullptr) return out;
  if (s->top) MoveSide(&out.top, out.bottom, dy, minimum, true);
  if (s->bottom) MoveSide(&out.bottom, out.top, dy, minimum, false);
  if (s->left) MoveSide(&out.left, out.right, dx, minimum, true);
  if (s->right) MoveSide(&out.right, out.left, dx, minimum, false);
  return out;
}

bool ResizeBox(Document& document, BoxHandle handle, Handle which, int32_t dx, int32_t dy, int32_t minimum) {
  const Box* box = document.find(handle);
  // The handle is checked here too, because Resized would return the bounds unchanged and
  // SetBounds would still mark the document dirty.
  if (box == nullptr || SidesOf(which) == nullptr) return false;
  return SetBounds(document, handle, Resized(BoundsOf(*box), which, dx, dy, minimum));
}

bool SetBounds(Document& document, BoxHandle handle, const Bounds& b) {
  Box* box = document.find(handle);
  // Groups are refused; a group changes only through MoveBox, which shifts its members with it.
  if (box == nullptr || box->isGroup) return false;
  FolioBoxRecord& r = box->record;
  // Bounds are stored as given. Those from Resized are already ordered, because they start from
  // BoundsOf and no side passes its opposite.
  r.top = b.top, r.left = b.left, r.bottom = b.bottom, r.right = b.right;
  if (box->group != 0) document.updateGroupBounds(box->group);
  document.setDirty(true);
  return true;
}

BoxHandle BoxAt(const Document& document, int32_t x, int32_t y, int32_t slop) {
  // Every box is tested and a later hit overwrites an earlier one. So the last box in the
  // document's order that contains the point wins, and edges count as inside.
  BoxHandle hit = 0;
  for (const auto& b : document.boxes()) {
    if (b->isGroup) continue;
    Bounds r = BoundsOf(*b);
    // A line has no inside: it is hit near its stroke.
    int32_t grow = b->record.shape == kShapeLine ? slop : 0;
    if (y >= r.top - grow && y <= r.bottom + grow && x >= r.left - grow && x <= r.right + grow) hit = b->handle;
  }
  return hit;
}

Handle HandleAt(const Document& document, int32_t x, int32_t y, int32_t slop, BoxHandle* box) {
  // Selected boxes are searched in selection order and handles in kHandles order, and the first
  // match returns. The test is a square reaching slop on each side of the handle point, worked out
  // in 64 bits.
  for (BoxHandle h : document.selected()) {
    const Box* b = document.find(h);
    if (b == nullptr) continue;
    for (Handle handle : kHandles) {
      int32_t hx = 0, hy = 0;
      HandlePoint(BoundsOf(*b), handle, &hx, &hy);
      if (std::abs(int64_t{hx} - x) <= slop && std::abs(int64_t{hy} - y) <= slop) {
        *box = h;
        return handle;
      }
    }
  }
  return Handle::kNone;
}

}  // namespace folio::host::edit
