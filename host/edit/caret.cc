#include "host/edit/caret.h"

#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "sdk/fixed.h"

namespace folio::host::edit {

int32_t CaretAt(HostCaches& caches, const Document& document, const Box& box, int32_t fx, int32_t fy) {
  std::shared_ptr<const text::TextLayout> layout = LayoutOfBox(caches, document, box);
  if (layout == nullptr || layout->lines.empty()) return box.story.size();
  const double x = Fixed::toPoints(fx), y = Fixed::toPoints(fy);
  // The line under the point, else the nearest: up and down first, then across.
  const text::LaidLine* best = nullptr;
  double bestDown = std::numeric_limits<double>::max(), bestAcross = bestDown;
  for (const text::LaidLine& line : layout->lines) {
    double down = y < line.top ? line.top - y : y > line.top + line.height ? y - line.top - line.height : 0;
    double across = x < line.x ? line.x - x : x > line.x + line.width ? x - line.x - line.width : 0;
    if (down < bestDown || (down == bestDown && across < bestAcross))
      best = &line, bestDown = down, bestAcross = across;
  }
  int32_t offset = best->start;
  PangoLayoutLine* line =
      best->layout ? pango_layout_get_line_readonly(best->layout.get(), best->layoutLine) : nullptr;
  if (line != nullptr) {
    const double scale = best->horizontalScale > 0 ? best->horizontalScale : 1.0;
    int index = 0, trailing = 0;
    pango_layout_line_x_to_index(
        line, static_cast<int>(std::lround((x - best->originX) / scale * PANGO_SCALE)), &index, &trailing);
    // Each character of the text is one code point of the line's text: count them from its start.
    const char* text = pango_layout_get_text(best->layout.get());
    int32_t characters = 0;
    for (int b = line->start_index; b < index; ++b) {
      if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) ++characters;
    }
    offset = best->start + characters + trailing;
  }
  // A line's end is before its paragraph mark: the caret stays on the line.
  int32_t end = best->end;
  if (end > best->start && end <= box.story.size() && box.story.chars()[static_cast<size_t>(end - 1)] == '\r')
    --end;
  return std::clamp(offset, best->start, std::max(best->start, end));
}

}  // namespace folio::host::edit
