// Line breaking of one paragraph over measured widths: total fit (the breaks that space the whole
// paragraph most evenly, after Knuth and Plass) for justified text, first fit for ragged text.
// The paragraph is a list of boxes (text that stays together), glue (word spaces that stretch and
// shrink) and penalties (places to break inside words: a hyphenation point, a soft or hard hyphen).
#ifndef FOLIOSET_HOST_TEXT_LINE_BREAKING_H_
#define FOLIOSET_HOST_TEXT_LINE_BREAKING_H_

#include <cstddef>
#include <limits>
#include <vector>

namespace folio::host::text {

struct BreakItem {
  enum Kind { kBox, kGlue, kPenalty };
  Kind kind = kBox;
  double width = 0;    // box, glue: natural width; penalty: width added when the line breaks here (a hyphen)
  double stretch = 0;  // glue: how far a word space may widen to its most
  double shrink = 0;   // glue
  // box: how far its glyph scale and letter spacing may widen it (used before word spaces go beyond
  // their most); letterShrink below: how far they may narrow it (used with the word spaces' shrink)
  double letterStretch = 0;
  double penalty = 0;   // penalty: its cost; kForced breaks always
  bool hyphen = false;  // penalty: a break that ends the line with a hyphen (counted in runs of hyphens)
  double letterShrink = 0;
  static constexpr double kForced = -std::numeric_limits<double>::infinity();
  static constexpr double kNever = std::numeric_limits<double>::infinity();
};

struct BreakRules {
  int maxHyphensInRow = 2;  // 0: no limit
  int hyphensBefore = 0;    // lines ending with a hyphen just before the first line
  double hyphenPenalty = 50;
  double linePenalty = 10;
  double consecutiveHyphenDemerits = 3000;
  double finalHyphenDemerits = 5000;  // a hyphen that leaves a paragraph's last line a word's tail
  bool noHyphenBeforeLastLine = false;
  double fitnessDemerits = 3000;  // next to each other, a tight line and a loose one
  // The first pass takes only lines stretched no further than this ratio (word spaces, glyphs and
  // letters within their limits); only where the paragraph cannot be set so does a second pass let
  // word spaces widen beyond (the emergency stretch), at a cost that grows with the cube of the strain.
  double tolerance = 1;
};

// A line ends at the item `end` (a glue or penalty, or the last item); ratio is how far its glue is
// stretched (> 0; 1: word spaces, glyph scale and letter spacing at their most; beyond 1 the word
// spaces alone widen further, in units of their stretch) or shrunk (< 0; -1: all at their least).
struct LineBreak {
  size_t end = 0;
  double ratio = 0;
};

// Breaks for lines of the given width. Total fit finds the least demerits over the paragraph within
// rules.tolerance of stretch, and relaxes it when no such breaks exist; the items must end with a
// forced break. First fit fills each line as far as it goes, a hyphenation point only for the word
// that does not fit. Both respect rules.maxHyphensInRow. A box wider than the line is set alone on its line.
std::vector<LineBreak> TotalFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules);
std::vector<LineBreak> FirstFit(const std::vector<BreakItem>& items, double width, const BreakRules& rules);

// The first item of the line after a break at item k: the glue and penalties after a break go with it.
size_t LineStartAfter(const std::vector<BreakItem>& items, size_t k);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_LINE_BREAKING_H_
