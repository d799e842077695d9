// The colour of set text, measured: how evenly justified lines are spaced and how often lines end
// with a hyphen, for a box, a page or a set of pages.
#ifndef FOLIOSET_HOST_TEXT_SPACING_REPORT_H_
#define FOLIOSET_HOST_TEXT_SPACING_REPORT_H_

#include <string>

#include "host/text/layout.h"

namespace folio::host::text {

struct SpacingTally {
  static constexpr double kLoose = 1.5;      // word spaces over 150 % of natural
  static constexpr double kVeryLoose = 2.0;  // over 200 %
  static constexpr double kScaled = 0.02;    // glyphs scaled more than 2 % either way
  static constexpr double kOverWide = 0.01;  // points a line may run past its column (rounding)
  int lines = 0;
  int justified = 0;    // lines whose word spaces were stretched or shrunk to fill the measure
  double spaceSum = 0;  // of justified lines' word space shares
  double widest = 0;    // the widest word space share of a justified line
  int loose = 0, veryLoose = 0;
  int letterSpaced = 0;  // justified lines whose letters were spaced or tightened
  int scaled = 0;        // justified lines whose glyphs were scaled beyond kScaled
  int scaleSteps = 0;    // justified lines whose glyph scale differs by more than kScaled from the line before
  int hyphenated = 0;
  int longestRun = 0;  // most lines in a row ending with a hyphen
  int overWide = 0;    // lines that run past their column: an error wherever it is

  void add(const TextLayout& layout);  // the lines of one box, in reading order
  void add(const SpacingTally& other);
  double meanSpace() const { return justified ? spaceSum / justified : 1.0; }
  // "lines 40 justified 35 space 104% widest 131% loose 0 (0.0%) very-loose 0 (0.0%) letter-spaced 3
  // (8.6%) scaled 4 (11.4%) scale-steps 1 hyphenated 6 run 2 over-wide 0"
  std::string describe() const;
};

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_SPACING_REPORT_H_
