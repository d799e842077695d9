// Text layout of one box's story with Pango: columns, insets, first baseline and runaround. Offsets in
// the line table count the story's 8-bit characters; positions are document points.
#ifndef FOLIOSET_HOST_TEXT_LAYOUT_H_
#define FOLIOSET_HOST_TEXT_LAYOUT_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/text/story.h"
#include "host/text/styles.h"
#include "sdk/host_abi.h"

struct _PangoLayout;

namespace folio::host::text {

// Paragraphs already measured and broken for one story, kept between layouts of its box.
struct SetParagraphs;

// A rectangle in document points.
struct Rect {
  double top = 0, left = 0, bottom = 0, right = 0;
  bool operator==(const Rect&) const = default;
};

struct LaidLine {
  int32_t start = 0, end = 0;  // characters [start, end); a paragraph's last line includes its '\r'
  int32_t column = 0;          // 0-based
  double top = 0;              // top of the line's slot
  double height = 0;           // advance to the next line
  double baseline = 0;
  double x = 0;      // left edge of the set text (after alignment)
  double width = 0;  // width of the set text
  double slotRight = 0;  // right edge of the piece of the column the line was set in
  // For drawing: the Pango layout the line came from, its line index, the origin to draw it at
  // and the paragraph's horizontal scale (Pango has no per-run horizontal scale; see layout.cc).
  std::shared_ptr<_PangoLayout> layout;
  int32_t layoutLine = 0;
  double originX = 0;
  double horizontalScale = 1.0;
  // Typography: a justified line whose word spaces were stretched or shrunk to fill it, their share of
  // the natural space, its glyphs' horizontal scale (in horizontalScale with the paragraph's), its
  // letter spacing, and a line that ends with a hyphen.
  bool justified = false;
  double wordSpace = 1.0;
  double glyphScale = 1.0;
  double letterSpace = 0;  // added between letters, share of the size (negative: tightened)
  bool hyphenated = false;
};

struct TextLayout {
  std::vector<LaidLine> lines;  // the lines shown in the box, in reading order
  int32_t visibleEnd = 0;       // offset just after the last shown character
  bool overflow = false;        // text is left over that does not fit
  double emptyBottom = 0;       // free space under the last line of the last used column, points
  double textHeight = 0;        // unused by LayOut; see TextHeightNeeded
};

// The fontconfig family for a font name as documents carry it: "Arial"/"Helvetica" set in Liberation
// Sans, "Times"/"Times New Roman" in Liberation Serif, "Courier"/"Courier New" in Liberation Mono,
// the dingbat fonts in DejaVu Sans; any other name also sets in Liberation Sans and *known is false.
std::string MapFontFamily(const std::string& font, bool* known = nullptr);
// True for the dingbat fonts, whose characters are symbols (see DingbatToCodePoint).
bool IsDingbatFont(const std::string& font);

// Lays the story out in the box record's bounds minus insets, in its columns, flowing around the
// obstacles (text-wrap rectangles of boxes on top). With unlimitedHeight the first column never ends.
// set, when given, must hold only paragraphs of this story revision in these colours.
TextLayout LayOut(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                  const Colours& colours, bool unlimitedHeight = false, SetParagraphs* set = nullptr);

// Lines of room left in the box when all its text shows (`shown`, the story's layout in this record):
// how many more lines at the last line's leading fit below it and in the columns it does not reach
// (the copy fit's "lines short"). 0 when text is left over. `emptyLeading` is taken for a box without
// a line.
int32_t LinesOfRoom(const FolioBoxRecord& record, const TextLayout& shown, double emptyLeading);

// Height in points the box needs (insets included) so that all its text shows at its present width.
double TextHeightNeeded(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                        const Colours& colours, SetParagraphs* set = nullptr);

// How many lines the text left over by `shown` (the story's layout in this record) sets at the box's
// column width: the copy fit's "lines over". 0 when all of it shows.
int32_t LinesLeftOver(const Story& story, const FolioBoxRecord& record, const std::vector<Rect>& obstacles,
                      const Colours& colours, const TextLayout& shown, SetParagraphs* set = nullptr);

// Layouts kept per box, re-laid only when the story revision, the record's geometry, the obstacles or
// the colours change.
class LayoutCache {
 public:
  std::shared_ptr<const TextLayout> get(uint32_t box, const Story& story, const FolioBoxRecord& record,
                                        const std::vector<Rect>& obstacles, const Colours& colours);
  double textHeight(uint32_t box, const Story& story, const FolioBoxRecord& record,
                    const std::vector<Rect>& obstacles, const Colours& colours);
  int32_t linesOver(uint32_t box, const Story& story, const FolioBoxRecord& record,
                    const std::vector<Rect>& obstacles, const Colours& colours);
  void forget(uint32_t box) { entries_.erase(box); }
  // Forgets every box but these (the boxes of the documents still open).
  void keepOnly(const std::set<uint32_t>& boxes);
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  uint64_t layoutsMade() const { return layoutsMade_; }
  // The lines of room (LinesOfRoom) of the box's layout, kept with it.
  int32_t linesShort(uint32_t box, const Story& story, const FolioBoxRecord& record,
                     const std::vector<Rect>& obstacles, const Colours& colours);

 private:
  struct Key {
    uint64_t revision = 0;
    FolioBoxRecord record{};
    std::vector<Rect> obstacles;
    uint64_t colours = 0;
    bool same(const Key& other) const;
  };
  struct Entry {
    Key key;
    std::shared_ptr<const TextLayout> layout;
    bool heightKnown = false;
    double height = 0;
    bool overKnown = false;
    int32_t over = 0;
    std::shared_ptr<SetParagraphs> set;  // of key's revision and colours
    bool shortKnown = false;
    int32_t shortBy = 0;
  };
  Entry& entry(uint32_t box, const Story& story, const FolioBoxRecord& record,
               const std::vector<Rect>& obstacles, const Colours& colours);
  std::map<uint32_t, Entry> entries_;
  uint64_t layoutsMade_ = 0;
};

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_LAYOUT_H_
