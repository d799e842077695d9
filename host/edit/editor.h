// The page maker's hands on the front document: selecting by clicking, dragging the selection or a
// handle, moving and nudging by a distance, with snapping. Lengths are 16.16 points in document
// coordinates.
#ifndef FOLIOSET_HOST_EDIT_EDITOR_H_
#define FOLIOSET_HOST_EDIT_EDITOR_H_

#include <cstdint>
#include <map>
#include <vector>

#include "host/edit/geometry.h"
#include "host/edit/snap.h"

namespace folio::host::edit {

// The smallest a handle makes a box (a line keeps its zero depth).
inline constexpr int32_t kMinimumSize = 6 << 16;
// How near a click must be to a handle, or to a line, to take it.
inline constexpr int32_t kGrabDistance = 4 << 16;
// How far the pointer goes with the button down before a drag starts: a click moves nothing.
inline constexpr int32_t kDragStart = 1 << 16;

// Where a drag would take what it drags, told before the drop: the bounds of the boxes dragged (or
// of the box a handle sizes), the distance they move, and the lines of the page (columns, margins,
// other boxes' edges) their moving sides snap to.
struct DragPreview {
  Bounds bounds;
  int32_t dx = 0, dy = 0;
  std::vector<int32_t> xs, ys;
};

class Editor {
 public:
  bool snapping() const { return snapping_; }
  void setSnapping(bool on) { snapping_ = on; }

  // The mouse button goes down. The item tool (0) takes a handle of the selected box, or selects
  // the outermost group under the point and starts moving the selection; the content tool (1)
  // selects the box under the point. Shift adds to the selection (or takes out). Nothing under the
  // point deselects.
  void press(Document& document, int32_t tool, int32_t x, int32_t y, bool shift);
  // The mouse moves with the button down: the drag follows (snapped from where it started).
  void dragTo(Document& document, int32_t x, int32_t y);
  // The button comes up: the drag ends.
  void release(Document& document, int32_t x, int32_t y);
  bool dragging() const { return drag_.kind != DragKind::kNone; }
  // The item tool's double-click: selects the box under the point itself, inside its groups, so that
  // its handles show and a drag moves it alone. False when no box is under the point.
  bool selectInside(Document& document, int32_t x, int32_t y);
  // Back from a box inside a group to the outermost group holding it. False when nothing is selected.
  bool selectOutermost(Document& document);

  // What a drag from (x, y) to (x2, y2) would do with what a press at (x, y) takes (item tool), the
  // document and the selection left as they are. False when the press would take nothing to drag.
  bool previewDrag(const Document& document, int32_t tool, int32_t x, int32_t y, int32_t x2, int32_t y2,
                   DragPreview* out) const;

  // Moves the selection by a distance; snapped when snapping is on and `snap` is asked for.
  // False when nothing is selected.
  bool moveSelection(Document& document, int32_t dx, int32_t dy, bool snap);
  // Drags a handle of the selected box by a distance (snapped when on). False for no box or a group.
  bool resizeSelection(Document& document, Handle handle, int32_t dx, int32_t dy);

 private:
  enum class DragKind { kNone, kMove, kResize };
  struct Drag {
    DragKind kind = DragKind::kNone;
    int32_t startX = 0, startY = 0;
    Handle handle = Handle::kNone;
    BoxHandle box = 0;                   // resize: the box
    Bounds start;                        // the dragged bounds as they were
    int32_t appliedX = 0, appliedY = 0;  // move: the distance applied so far
    bool started = false;                // the pointer went far enough to drag
    SnapLines lines;
  };
  // A drag of the handle of the selected box at (x, y); false when no handle is there.
  static bool ResizePlan(const Document& document, int32_t x, int32_t y, Drag* drag);
  // A drag of these boxes (with the lines of their page they may snap to).
  static void MovePlan(const Document& document, const std::vector<BoxHandle>& moving, Drag* drag);
  // The snap correction of a drag by (dx, dy): the bounds it leads to, corrected dx and dy.
  Bounds snapped(const Drag& drag, int32_t* dx, int32_t* dy) const;
  // Moves the selection from where the drag started by (dx, dy), snapped.
  void follow(Document& document, int32_t dx, int32_t dy);
  std::vector<BoxHandle> movable(const Document& document) const;

  bool snapping_ = true;
  Drag drag_;
};

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_EDITOR_H_
