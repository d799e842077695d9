// Text, style sheet and colour services on the front document, and tagged-text import.
//
// SetTextAttribute takes values in the host's own units: size in points, horizontal scale in percent,
// colour as a colour id, shade in percent, tracking in 1/200 em, bold/italic/underline 0 or 1, baseline
// shift 1 (superscript), -1 (subscript) or 0. A value outside the attribute's range changes nothing and
// answers 0.
#include <cmath>
#include <fstream>
#include <sstream>

#include "host/render/box_layout.h"
#include "host/services/layout_host.h"
#include "host/text/tagged_import.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host {
namespace {

// Copies at most size - 1 bytes and always ends with a NUL. For example, "abcdef" into size 4
// gives "abc" and returns 3. A null buffer or a size of 0 or less writes nothing and returns 0.
int32_t CopyText(const std::string& text, char* out, int32_t size) {
  if (out == nullptr || size <= 0) return 0;
  int32_t n = std::min(static_cast<int32_t>(text.size()), size - 1);
  std::copy(text.begin(), text.begin() + n, out);
  out[n] = '\0';
  return n;
}

// A tolerance of 1e-9 lets values such as 3.0000000001 pass as colour id 3.
bool Whole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

}  // namespace

int32_t LayoutHost::GetTextLength(BoxHandle handle) {
  Box* b = box(handle);
  return b ? b->story.size() : 0;
}

int32_t LayoutHost::GetText(BoxHandle handle, int32_t start, int32_t end, char* out, int32_t outSize) {
  Box* b = box(handle);
  // A missing box still empties the caller's buffer.
  if (b == nullptr) return CopyText("", out, outSize);
  // The range is clamped to the story, and an end before the start gives empty text. For a
  // 10-character story, start -5 and end 50 read characters 0 to 10.
  start = std::clamp(start, 0, b->story.size());
  end = std::clamp(end, start, b->story.size());
  return CopyText(b->story.chars().substr(start, end - start), out, outSize);
}

int32_t LayoutHost::SetTextSelection(BoxHandle handle, int32_t start, int32_t end) {
  Box* b = box(handle);
  if (b == nullptr) return 0;
  // Offsets go to the story unchecked, and the editing services clamp the selection before using
  // it. Changing the selection does not mark the document dirty.
  b->story.select(start, end);
  return 1;
}

int32_t LayoutHost::InsertText(BoxHandle handle, const char* text) {
  Box* b = box(handle);
  if (b == nullptr || text == nullptr) return 0;
  std::string chars;
  // A \n is dropped when the last character kept is a \r, and otherwise becomes \r. For example,
  // a\r\nb becomes a\rb and b\nc becomes b\rc.
  for (const char* p = text; *p; ++p) {
    if (*p == '\n' && !chars.empty() && chars.back() == '\r') continue;
    chars += *p == '\n' ? '\r' : *p;
  }
  text::Story& story = b->story;
  story.clampSelection();
  int32_t start = story.selectionStart;
  // The selected range is replaced with the selection's attributes. The caret then sits just after
  // the inserted text, so selection 2 to 5 with "xy" inserted leaves the caret at 4.
  story.replace(start, story.selectionEnd, chars, story.selectionAttrs());
  story.selectionStart = story.selectionEnd = start + static_cast<int32_t>(chars.size());
  if (Document* d = workspace_.front()) d->setDirty(true);
  return 1;
}

int32_t LayoutHost::SetTextAttribute(BoxHandle handle, int32_t attribute, double value) {
  Box* b = box(handle);
  Document* document = workspace_.front();
  if (b == nullptr || document == nullptr) return 0;
  text::Story& story = b->story;
  story.clampSelection();
  // Every accepted change goes through here, so the document is marked dirty and 1 is returned
  // only after a value has passed its check.
  auto edit = [&](auto change) {
    story.editAttrs(story.selectionStart, story.selectionEnd, change);
    document->setDirty(true);
    return 1;
  };
  // Bold, italic and underline take any non-zero value as on.
  bool on = value != 0;
  switch (attribute) {
    case kAttrSize:
      // The negated form also refuses NaN, because every comparison with NaN is false. The same
      // holds for the other range checks below.
      if (!(value >= 1 && value <= 1000)) return 0;
      return edit([&](text::CharAttrs& a) { a.size = value; });
    case kAttrHorizontalScale:
      if (!(value >= 25 && value <= 400)) return 0;
      return edit([&](text::CharAttrs& a) { a.horizontalScale = value; });
    case kAttrColour:
      // The colour must be a whole number naming a colour the document has.
      if (!Whole(value) || document->colours().byId(static_cast<int32_t>(value)) == nullptr) return 0;
      return edit([&](text::CharAttrs& a) { a.colour = static_cast<int32_t>(value); });
    case kAttrShade:
      if (!(value >= 0 && value <= 100)) return 0;
      // Shade is rounded half away from zero, so 33.5 is stored as 34.
      return edit([&](text::CharAttrs& a) { a.shade = static_cast<int32_t>(std::lround(value)); });
    case kAttrBold:
      return edit([&](text::CharAttrs& a) { a.bold = on; });
    case kAttrItalic:
      return edit([&](text::CharAttrs& a) { a.italic = on; });
    case kAttrUnderline:
      return edit([&](text::CharAttrs& a) { a.underline = on; });
    case kAttrTracking:
      if (!(value >= -500 && value <= 500)) return 0;
      return edit([&](text::CharAttrs& a) { a.tracking = value; });
    case kAttrBaselineShift:
      // Only the sign counts, so 0.2 becomes superscript and -3 subscript.
      return edit([&](text::CharAttrs& a) { a.baselineShift = value > 0 ? 1 : value < 0 ? -1 : 0; });
    case kAttrBaselineOffset:
      if (!(value >= -1 && value <= 1)) return 0;
      return edit([&](text::CharAttrs& a) { a.baselineOffset = value; });
    default:
      return 0;
  }
}

int32_t LayoutHost::SetTextFont(BoxHandle handle, const char* font) {
  Box* b = box(handle);
  if (b == nullptr || font == nullptr || *font == '\0') return 0;
  std::string name = font;
  b->story.clampSelection();
  b->story.editAttrs(b->story.selectionStart, b->story.selectionEnd,
                     [&](text::CharAttrs& a) { a.font = name; });
  if (Document* d = workspace_.front()) d->setDirty(true);
  return 1;
}

int32_t LayoutHost::GetLineCount(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || workspace_.front() == nullptr) return 0;
  // Counts only the lines the box's layout sets. LinesSet adds the lines left over.
  return static_cast<int32_t>(LayoutOfBox(caches_, *workspace_.front(), *b)->lines.size());
}

int32_t LayoutHost::LinesSet(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || workspace_.front() == nullptr) return 0;
  return GetLineCount(handle) + LinesOverOfBox(caches_, *workspace_.front(), *b);
}

int32_t LayoutHost::GetLine(BoxHandle handle, int32_t line, int32_t* start, int32_t* end) {
  Box* b = box(handle);
  if (b == nullptr || workspace_.front() == nullptr) return 0;
  auto layout = LayoutOfBox(caches_, *workspace_.front(), *b);
  // Line indexes start at 0 here, while ParagraphEnd takes paragraphs from 1.
  if (line < 0 || line >= static_cast<int32_t>(layout->lines.size())) return 0;
  if (start) *start = layout->lines[line].start;
  if (end) *end = layout->lines[line].end;
  return 1;
}

int32_t LayoutHost::TextOverflows(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || workspace_.front() == nullptr) return 0;
  return LayoutOfBox(caches_, *workspace_.front(), *b)->overflow ? 1 : 0;
}

int32_t LayoutHost::ParagraphEnd(BoxHandle handle, int32_t paragraph) {
  Box* b = box(handle);
  // Paragraphs are numbered from 1 and converted to the story's 0-based index. -1 means the box is
  // missing or the number is out of range.
  if (b == nullptr || paragraph < 1 || paragraph > b->story.paragraphCount()) return -1;
  return b->story.paragraphEnd(paragraph - 1);
}

int32_t LayoutHost::TextHeight(BoxHandle handle) {
  Box* b = box(handle);
  if (b == nullptr || workspace_.front() == nullptr) return 0;
  // The layout gives the height in points, and it is returned in fixed units.
  return Fixed::fromPoints(TextHeightOfBox(caches_, *workspace_.front(), *b));
}

int32_t LayoutHost::GetLastLineMarker(BoxHandle handle) {
  Box* b = box(handle);
  // A missing box, a group or a box without text content all answer kLinesFit.
  if (b == nullptr || workspace_.front() == nullptr || b->isGroup || b->record.content != kContentText)
    return kLinesFit;
  auto layout = LayoutOfBox(caches_, *workspace_.front(), *b);
  if (layout->overflow) return kLinesOverflow;
  // Less than a thousandth of a point is the rounding of the layout, not room.
  return layout->emptyBottom > 0.001 ? kLinesSpaceBelow : kLinesFit;
}

int32_t LayoutHost::GetTextAttribute(BoxHandle handle, int32_t offset, int32_t attribute, double* value) {
  Box* b = box(handle);
  if (b == nullptr || value == nullptr) return 0;
  const text::Story& story = b->story;
  // An offset outside the story reads the insertion attributes, so an empty story still answers.
  // Bold, italic and underline come back as 0 or 1.
  const text::CharAttrs& a =
      offset >= 0 && offset < story.size() ? story.attrsAt(offset) : story.insertionAttrs();
  switch (attribute) {
    case kAttrSize:
      *value = a.size;
      return 1;
    case kAttrHorizontalScale:
      *value = a.horizontalScale;
      return 1;
    case kAttrColour:
      *value = a.colour;
      return 1;
    case kAttrShade:
      *value = a.shade;
      return 1;
    case kAttrBold:
      *value = a.bold ? 1 : 0;
      return 1;
    case kAttrItalic:
      *value = a.italic ? 1 : 0;
      return 1;
    case kAttrUnderline:
      *value = a.underline ? 1 : 0;
      return 1;
    case kAttrTracking:
      *value = a.tracking;
      return 1;
    case kAttrBaselineShift:
      *value = a.baselineShift;
      return 1;
    case kAttrBaselineOffset:
      *value = a.baselineOffset;
      return 1;
    default:
      return 0;
  }
}

int32_t LayoutHost::FindStyleSheet(const char* name, int32_t* id) {
  Document* document = workspace_.front();
  if (document == nullptr || name == nullptr) return 0;
  const text::StyleSheet* sheet = document->styles().find(name);
  if (sheet == nullptr) return 0;
  // id is optional. A found sheet answers 1 even when no id is written.
  if (id) *id = sheet->id;
  return 1;
}

int32_t LayoutHost::GetStyleSheetName(BoxHandle handle, int32_t offset, char* out, int32_t outSize) {
  Box* b = box(handle);
  Document* document = workspace_.front();
  // The buffer is emptied first, so every 0 result leaves an empty name.
  CopyText("", out, outSize);
  if (b == nullptr || document == nullptr) return 0;
  // The offset is clamped to 0 through the story length, then the style sheet of the paragraph
  // that holds it is looked up.
  offset = std::clamp(offset, 0, b->story.size());
  const text::StyleSheet* sheet =
      document->styles().byId(b->story.paragraph(b->story.paragraphOf(offset)).styleSheet);
  if (sheet == nullptr) return 0;
  CopyText(sheet->name, out, outSize);
  return 1;
}

int32_t LayoutHost::ApplyStyleSheet(BoxHandle handle, int32_t id, int32_t) {
  Box* b = box(handle);
  Document* document = workspace_.front();
  if (b == nullptr || document == nullptr) return 0;
  // An id of 0 is accepted and hands a null sheet to the text layer, while any other id must name
  // an existing sheet. The third argument is ignored.
  const text::StyleSheet* sheet = id == 0 ? nullptr : document->styles().byId(id);
  if (id != 0 && sheet == nullptr) return 0;
  b->story.clampSelection();
  text::ApplyStyleSheet(b->story, document->styles(), sheet, b->story.selectionStart, b->story.selectionEnd);
  document->setDirty(true);
  return 1;
}

int32_t LayoutHost::FindColour(int32_t, const char* name, int32_t) {
  Document* document = workspace_.front();
  if (document == nullptr || name == nullptr) return 0;
  const text::Colour* colour = document->colours().find(name);
  // 0 answers both a missing colour and a missing document. The first and third arguments are
  // ignored.
  return colour ? colour->id : 0;
}

int32_t LayoutHost::ImportTextFile(BoxHandle handle, const char* taggedTextPath) {
  Box* b = box(handle);
  Document* document = workspace_.front();
  if (b == nullptr || document == nullptr || taggedTextPath == nullptr) return 0;
  // The whole file is read as raw bytes, and failing to open it is the only way this returns 0
  // after a box and document were found.
  std::ifstream in(platform::MapPath(taggedTextPath), std::ios::binary);
  if (!in) return 0;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text::TaggedImport result =
      text::ImportTaggedText(b->story, document->styles(), document->colours(), bytes.str());
  // Each problem becomes one transcript line, and the import still answers 1 with the document
  // marked dirty.
  for (const text::TaggedProblem& problem : result.problems) {
    transcript_.line("tagged-text " + Transcript::quote(taggedTextPath) + " line " +
                     std::to_string(problem.line) + ": " + problem.message);
  }
  document->setDirty(true);
  return 1;
}

}  // namespace folio::host
