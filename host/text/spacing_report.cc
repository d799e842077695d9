/*
 * Gathers figures on how set text is spaced and hyphenated, line by line, from laid-out boxes. One
 * tally takes the lines of one box at a time, and several tallies merge by summing their counts
 * and keeping the largest widest share and longest run. The result is read as one summary line.
 */
#include "host/text/spacing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace folio::host::text {

// Only justified lines feed the space, looseness, letter-spacing and scale counts, while every
// line counts towards lines, hyphens and over-wide. The hyphen run starts again in each box, and a
// line without a hyphen resets it to 0.
void SpacingTally::add(const TextLayout& layout) {
  int run = 0;
  const LaidLine* before = nullptr;
  for (const LaidLine& line : layout.lines) {
    ++lines;
    if (line.justified) {
      ++justified;
      spaceSum += line.wordSpace;
      widest = std::max(widest, line.wordSpace);
      loose += line.wordSpace > kLoose;
      veryLoose += line.wordSpace > kVeryLoose;
      letterSpaced += std::fabs(line.letterSpace) > 0.001;
      scaled += std::fabs(line.glyphScale - 1) > kScaled + 1e-9;
      // A scale step counts only between two justified lines that follow each other in one box.
      // The first line has no line before it, so it never counts.
      scaleSteps += before && before->justified && std::fabs(line.glyphScale - before->glyphScale) > kScaled + 1e-9;
    }
    overWide += line.x + line.width > line.slotRight + kOverWide;
    before = &line;
    run = line.hyphenated ? run + 1 : 0;
    hyphenated += line.hyphenated;
    longestRun = std::max(longestRun, run);
  }
}

// The longest run is the larger of the two, not a sum, so a run of hyphens that goes across two
// boxes is never joined.
void SpacingTally::add(const SpacingTally& o) {
  lines += o.lines, justified += o.justified, spaceSum += o.spaceSum;
  widest = std::max(widest, o.widest);
  loose += o.loose, veryLoose += o.veryLoose, letterSpaced += o.letterSpaced, hyphenated += o.hyphenated;
  scaled += o.scaled, scaleSteps += o.scaleSteps, overWide += o.overWide;
  longestRun = std::max(longestRun, o.longestRun);
}

std::string SpacingTally::describe() const {
  // Each share is a percentage of justified lines, and 0 when there are none, so an empty tally
  // never divides by zero.
  auto share = [&](int n) { return justified ? 100.0 * n / justified : 0.0; };
  char text[320];
  std::snprintf(text, sizeof text,
                "lines %d justified %d space %.0f%% widest %.0f%% loose %d (%.1f%%) very-loose %d (%.1f%%) "
                "letter-spaced %d (%.1f%%) scaled %d (%.1f%%) scale-steps %d hyphenated %d run %d over-wide %d",
                lines, justified, std::round(meanSpace() * 100), std::round(widest * 100), loose,
                share(loose), veryLoose, share(veryLoose), letterSpaced, share(letterSpaced), scaled,
                share(scaled), scaleSteps, hyphenated, longestRun, overWide);
  return text;
}

}  // namespace folio::host::text
