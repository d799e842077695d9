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
  // box: the gaps between its letters times its size (points), 0 where its letters keep their
  // spacing: letter spacing of a share x of the size widens it by x times this
  double letterRoom = 0;
  double penalty = 0;   // penalty: its cost; kForced breaks always
  bool hyphen = false;  // penalty: a break that ends the line with a hyphen (counted in runs of hyphens)
  // penalty: a hyphenation point of a capitalised word, taken only where the paragraph cannot be set
  // within the limits without one (the alternative is a loose line)
  bool capital = false;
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
  // A justified line whose word spaces are at their most or least gives further with the horizontal
  // scale of its glyphs and the spacing of its letters (shares of its width and of the size): first
  // within what goes unnoticed, then each to its limit (see JustifiedGive). Glyphs scaled by up to 1 %
  // either way keep any two such lines within kScaleStep of each other. A line whose glyphs are
  // scaled beyond kScaleStep costs scaledLineDemerits; one whose scale differs by more than kScaleStep
  // from the line before costs scaleStepDemerits, about as much as a line set beyond the limits:
  // glyphs that turn wide and narrow from line to line show more than either alone.
  static constexpr double kGlyphsUnnoticed = 0.01, kLettersUnnoticed = 0.02;
  static constexpr double kScaleStep = 0.02;
  double glyphStretch = 0.03, glyphShrink = 0.03;
  double letterStretch = 0.06, letterShrink = 0.03;
  double scaledLineDemerits = 20000;
  double scaleStepDemerits = 3e6;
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
  double glyphScale = 1;  // of a justified line's glyphs, as the breaking counted on it
};

// How far a justified line gives beyond its word spaces, points, in the order the setter takes:
// glyphs, then letters, within what goes unnoticed (kGlyphsUnnoticed, kLettersUnnoticed); glyphs, then
// letters, to their limits. base is the line's width with its word spaces at their most (wider) or
// least; letterRoom as in BreakItem.
struct JustifiedGive {
  double glyphs = 0, letters = 0;        // unnoticed
  double glyphsAll = 0, lettersAll = 0;  // to the limits
  double all() const { return glyphsAll + lettersAll; }
};
JustifiedGive GiveOf(double base, double letterRoom, const BreakRules& rules, bool wider);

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
