// Where the content tool's caret goes when a text box is clicked.
#ifndef FOLIOSET_HOST_EDIT_CARET_H_
#define FOLIOSET_HOST_EDIT_CARET_H_

#include <cstdint>

#include "host/model/document.h"
#include "host/render/box_layout.h"

namespace folio::host::edit {

// The text offset nearest a point (document coordinates, 16.16 points) in a text box: on the laid-out
// line under the point, or the nearest one, the character edge nearest the point. The end of the
// text when nothing is laid out.
int32_t CaretAt(HostCaches& caches, const Document& document, const Box& box, int32_t x, int32_t y);

}  // namespace folio::host::edit

#endif  // FOLIOSET_HOST_EDIT_CARET_H_
