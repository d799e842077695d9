// Moving and resizing boxes, the eight selection handles, and what lies under a point.
// Lengths are 16.16 points in document coordinates (pages stacked top to bottom).
#ifndef FOLIOSET_HOST_EDIT_GEOMETRY_H_
#define FOLIOSET_HOST_EDIT_GEOMETRY_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/model/document.h"

namespace folio::host::edit {

struct Bounds {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Bounds&) const = default;
};

enum class Handle { kNone, kTopLeft, kTop, kTopRight, kRight, kBottomRight, kBottom, kBottomLeft, kLeft };
inline constexpr std::array<Handle, 8> kHandles = {Handle::kTopLeft,     Handle::kTop,    Handle::kTopRight,
                                                   Handle::kRight,       Handle::kBottomRight,
                                                   Handle::kBottom,      Handle::kBottomLeft, Handle::kLeft};
// "tl", "t", "tr", "r", "br", "b", "bl", "l".
const char* HandleName(Handle handle);
Handle HandleNamed(const std::string& name);  // kNone for another name
// The handle's point on bounds: corners, and the middles of the sides.
void HandlePoint(const Bounds& b, Handle handle, int32_t* x, int32_t* y);

// A box's bounds with top above bottom and left before right.
Bounds BoundsOf(const Box& box);
// The bounds of several boxes together.
Bounds Union(const Document& document, const std::vector<BoxHandle>& boxes);

// Moves a box (a group with all its members) by dx, dy; the groups holding it follow, and its page
// becomes the page its top lies on.
void MoveBox(Document& document, BoxHandle box, int32_t dx, int32_t dy);

// Gives a box (not a group) new bounds; the groups holding it follow.
bool SetBounds(Document& document, BoxHandle box, const Bounds& bounds);

// Drags one handle of a box (not a group) by dx, dy. The sides the handle holds move; a side stops
// where the box would get smaller than `minimum` (a line keeps its zero depth or width). Returns false
// for a group or an unknown box.
bool ResizeBox(Document& document, BoxHandle box, Handle handle, int32_t dx, int32_t dy, int32_t minimum);
// The bounds ResizeBox gives, without changing the box.
Bounds Resized(const Bounds& b, Handle handle, int32_t dx, int32_t dy, int32_t minimum);

// The topmost box (not a group) under a point, 0 for none; a line is hit within `slop` of it.
BoxHandle BoxAt(const Document& document, int32_t x, int32_t y, int32_t slop);
// The handle of a selected box within `slop` of a point; *box says whose.
Handle HandleAt(const Document& document, int32_t x, int32_t y, int32_t slop, BoxHandle* box);

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_GEOMETRY_H_
