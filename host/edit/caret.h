// The content tool's caret in a text box: where a click puts it, where it is drawn, where the keys
// move it. Offsets count the story's characters; points are document coordinates.
#ifndef FOLIOSET_HOST_EDIT_CARET_H_
#define FOLIOSET_HOST_EDIT_CARET_H_

#include <cstdint>
#include <vector>

#include "host/model/document.h"
#include "host/render/box_layout.h"

namespace folio::host::edit {

// The text offset nearest a point (document coordinates, 16.16 points) in a text box: on the laid-out
// line under the point, or the nearest one, the character edge nearest the point. The end of the
// text when nothing is laid out.
int32_t CaretAt(HostCaches& caches, const Document& document, const Box& box, int32_t x, int32_t y);

// Where a caret at an offset is drawn (points): the character edge and its line's top and bottom.
// False when the offset is not on a laid-out line (text left over, nothing laid out).
struct CaretPlace {
  double x = 0, top = 0, bottom = 0;
};
bool CaretPlaceOf(HostCaches& caches, const Document& document, const Box& box, int32_t offset, CaretPlace* place);

// The rectangles (points) a selected range covers, one per laid-out line it touches.
std::vector<text::Rect> RangeRects(HostCaches& caches, const Document& document, const Box& box, int32_t start,
                                   int32_t end);

// Where a caret key takes the caret from `offset`.
enum class CaretMove { kLeft, kRight, kWordLeft, kWordRight, kUp, kDown, kLineStart, kLineEnd };
int32_t MovedCaret(HostCaches& caches, const Document& document, const Box& box, int32_t offset, CaretMove move);

// The word around an offset [*start, *end) (letters and digits; a space or mark alone otherwise), and
// the paragraph around it (without its paragraph mark).
void WordAround(const text::Story& story, int32_t offset, int32_t* start, int32_t* end);
void ParagraphAround(const text::Story& story, int32_t offset, int32_t* start, int32_t* end);

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_CARET_H_
