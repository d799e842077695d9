// One paragraph set into lines: measured once (its characters shaped in one run), broken into lines of
// a given width (total fit for justified text, first fit for ragged), each line set as its own Pango
// layout with the word spaces and letter spacing the breaking chose. The box layout (layout.cc) asks
// for the lines of a paragraph from a line's start at the width of the slot it has there.
#ifndef FOLIOSET_HOST_TEXT_PARAGRAPH_SETTING_H_
#define FOLIOSET_HOST_TEXT_PARAGRAPH_SETTING_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "host/text/line_breaking.h"
#include "host/text/story.h"
#include "host/text/styles.h"

struct _PangoLayout;

namespace folio::host::text {

// A paragraph's break items with the story characters each covers: all of it, or for a long one a
// window of it from a line's start (cut after a word), so that a box showing the first lines of a
// very long paragraph measures only those.
struct MeasuredParagraph {
  int32_t from = 0, to = 0;  // its characters without the closing '\r'
  int32_t end = 0;           // just after the '\r' (or the story's end); to for a window
  bool cut = false;          // a window: the paragraph goes on after `to`
  ParagraphAttrs para;
  CharAttrs base;
  std::vector<BreakItem> items;
  // Per item: [start, end) of its characters; a penalty's start is where the line breaking there ends.
  std::vector<std::pair<int32_t, int32_t>> spans;
  std::vector<double>
      x;  // pen position before each character from `from` on: splits words too wide for a line
};

// Characters in a window of a long paragraph: many lines, of which the ones that end in the last
// quarter are left to the next window (total fit looks ahead; the lines before are as they would be
// in the whole paragraph).
constexpr int32_t kMeasureWindow = 4096;

// The paragraph from character `from` (its start or a line's start) on, a window of about `window`
// characters of it when it is longer.
MeasuredParagraph MeasureParagraph(const Story& story, int32_t paragraph, const Colours& colours,
                                   int32_t from = -1, int32_t window = kMeasureWindow);

struct SetLine {
  int32_t start = 0, end = 0;  // characters [start, end): trailing spaces and a last line's '\r' included
  std::shared_ptr<_PangoLayout> layout;        // one line
  double width = 0;                            // of the set text, points
  double offset = 0;                           // of the text from the slot's left edge (alignment)
  double originX = 0;                          // where the layout's origin goes, from the slot's left edge
  double ascent = 0, descent = 0, inkTop = 0;  // inkTop: above the baseline
  bool justified = false;                      // its word spaces were stretched or shrunk to fill the slot
  bool hyphenated = false;                     // it ends with a hyphen (added at a break, or a hard one)
  double wordSpace = 1;                        // its word spaces as a share of their natural width
  double letterSpace = 0;                      // added between its letters, share of the size
  // A justified line's glyphs drawn scaled horizontally by this: the layout holds the line at
  // width / glyphScale (its width, offset and originX are in the layout's units).
  double glyphScale = 1;
};

// The lines of a measured paragraph from character `from` (a line's start) on at `width` points.
// Lines are set when first asked for.
class SetLines {
 public:
  // hyphensBefore: lines ending with a hyphen just before `from`, counted against the limit in a row.
  SetLines(std::shared_ptr<const MeasuredParagraph> measured, int32_t from, double width, int hyphensBefore);
  size_t count() const { return breaks_.size(); }
  const SetLine& line(size_t i, const Story& story, const Colours& colours);
  double width() const { return width_; }

 private:
  std::shared_ptr<const MeasuredParagraph> measured_;
  double width_;
  std::vector<BreakItem> items_;
  std::vector<std::pair<int32_t, int32_t>> spans_;
  std::vector<LineBreak> breaks_;
  std::vector<std::unique_ptr<SetLine>> lines_;
};

// For comparisons in the benchmarks: every paragraph broken first fit, as a plain line breaker does.
void BreakFirstFitOnly(bool on);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_PARAGRAPH_SETTING_H_
