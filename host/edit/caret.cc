#include "host/edit/caret.h"

#include <pango/pango.h>

#include <algorithm>
#include <cctype>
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

namespace {

// The line an offset is on: the line holding it, or the line it ends (before a paragraph mark or at
// the text's end). Null when the offset is on no laid-out line.
const text::LaidLine* LineOf(const text::TextLayout& layout, const text::Story& story, int32_t offset) {
  const text::LaidLine* ending = nullptr;
  for (const text::LaidLine& line : layout.lines) {
    int32_t end = line.end;
    const bool mark = end > line.start && end <= story.size() && story.chars()[static_cast<size_t>(end - 1)] == '\r';
    if (mark) --end;
    if (offset >= line.start && offset < end) return &line;
    if (offset == end) ending = &line;
  }
  return ending;
}

// The end of a line for the caret: before its paragraph mark.
int32_t CaretEnd(const text::LaidLine& line, const text::Story& story) {
  int32_t end = line.end;
  if (end > line.start && end <= story.size() && story.chars()[static_cast<size_t>(end - 1)] == '\r') --end;
  return end;
}

// The x (points) of the edge before the character at `offset` on its line.
double EdgeX(const text::LaidLine& line, int32_t offset) {
  PangoLayoutLine* pl = line.layout ? pango_layout_get_line_readonly(line.layout.get(), line.layoutLine) : nullptr;
  if (pl == nullptr) return offset > line.start ? line.x + line.width : line.x;
  // Characters are code points of the layout's UTF-8 text: walk from the line's first byte.
  const char* text = pango_layout_get_text(line.layout.get());
  int index = pl->start_index;
  for (int32_t c = line.start; c < offset && index < pl->start_index + pl->length; ++c) {
    index = static_cast<int>(g_utf8_next_char(text + index) - text);
  }
  int xPango = 0;
  pango_layout_line_index_to_x(pl, index, 0, &xPango);
  const double scale = line.horizontalScale > 0 ? line.horizontalScale : 1.0;
  return line.originX + static_cast<double>(xPango) / PANGO_SCALE * scale;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0; }

}  // namespace

bool CaretPlaceOf(HostCaches& caches, const Document& document, const Box& box, int32_t offset, CaretPlace* place) {
  std::shared_ptr<const text::TextLayout> layout = LayoutOfBox(caches, document, box);
  if (layout == nullptr) return false;
  const text::LaidLine* line = LineOf(*layout, box.story, offset);
  if (line == nullptr) return false;
  *place = {EdgeX(*line, offset), line->top, line->top + line->height};
  return true;
}

std::vector<text::Rect> RangeRects(HostCaches& caches, const Document& document, const Box& box, int32_t start,
                                   int32_t end) {
  std::vector<text::Rect> out;
  std::shared_ptr<const text::TextLayout> layout = LayoutOfBox(caches, document, box);
  if (layout == nullptr || start >= end) return out;
  for (const text::LaidLine& line : layout->lines) {
    const int32_t from = std::max(start, line.start), to = std::min(end, line.end);
    if (from >= to) continue;
    // A line's paragraph mark, when selected, shows as a little room after its text.
    const double left = EdgeX(line, from);
    const double right = to > CaretEnd(line, box.story) ? EdgeX(line, CaretEnd(line, box.story)) + 3 : EdgeX(line, to);
    out.push_back({line.top, left, line.top + line.height, std::max(right, left + 1)});
  }
  return out;
}

int32_t MovedCaret(HostCaches& caches, const Document& document, const Box& box, int32_t offset, CaretMove move) {
  const std::string& chars = box.story.chars();
  const int32_t size = box.story.size();
  offset = std::clamp(offset, 0, size);
  switch (move) {
    case CaretMove::kLeft:
      return std::max(0, offset - 1);
    case CaretMove::kRight:
      return std::min(size, offset + 1);
    case CaretMove::kWordLeft: {
      // To the start of this word, or of the word before.
      int32_t i = offset;
      while (i > 0 && !IsWordChar(chars[static_cast<size_t>(i - 1)])) --i;
      while (i > 0 && IsWordChar(chars[static_cast<size_t>(i - 1)])) --i;
      return i;
    }
    case CaretMove::kWordRight: {
      // Past this word and the spaces after it: the start of the next word.
      int32_t i = offset;
      while (i < size && IsWordChar(chars[static_cast<size_t>(i)])) ++i;
      while (i < size && !IsWordChar(chars[static_cast<size_t>(i)])) ++i;
      return i;
    }
    default:
      break;
  }
  std::shared_ptr<const text::TextLayout> layout = LayoutOfBox(caches, document, box);
  const text::LaidLine* line = layout ? LineOf(*layout, box.story, offset) : nullptr;
  if (line == nullptr) return offset;
  if (move == CaretMove::kLineStart) return line->start;
  if (move == CaretMove::kLineEnd) return CaretEnd(*line, box.story);
  // Up and down keep the caret's x on the line above or below (in reading order, across columns).
  const auto at = static_cast<size_t>(line - layout->lines.data());
  if (move == CaretMove::kUp && at == 0) return line->start;
  if (move == CaretMove::kDown && at + 1 >= layout->lines.size()) return CaretEnd(*line, box.story);
  const text::LaidLine& next = layout->lines[move == CaretMove::kUp ? at - 1 : at + 1];
  const double x = EdgeX(*line, offset) - line->x + next.x;
  return CaretAt(caches, document, box, Fixed::fromPoints(x), Fixed::fromPoints(next.top + next.height / 2));
}

void WordAround(const text::Story& story, int32_t offset, int32_t* start, int32_t* end) {
  const std::string& chars = story.chars();
  const int32_t size = story.size();
  offset = std::clamp(offset, 0, size);
  int32_t s = offset, e = offset;
  // On a word (or just after one): the whole word; else the one character under the caret.
  if (e < size && IsWordChar(chars[static_cast<size_t>(e)])) {
    while (s > 0 && IsWordChar(chars[static_cast<size_t>(s - 1)])) --s;
    while (e < size && IsWordChar(chars[static_cast<size_t>(e)])) ++e;
  } else if (s > 0 && IsWordChar(chars[static_cast<size_t>(s - 1)])) {
    while (s > 0 && IsWordChar(chars[static_cast<size_t>(s - 1)])) --s;
  } else if (e < size && chars[static_cast<size_t>(e)] != '\r') {
    ++e;
  }
  *start = s, *end = e;
}

void ParagraphAround(const text::Story& story, int32_t offset, int32_t* start, int32_t* end) {
  const std::string& chars = story.chars();
  const int32_t size = story.size();
  int32_t s = std::clamp(offset, 0, size), e = s;
  while (s > 0 && chars[static_cast<size_t>(s - 1)] != '\r') --s;
  while (e < size && chars[static_cast<size_t>(e)] != '\r') ++e;
  *start = s, *end = e;
}

}  // namespace folio::host::edit
