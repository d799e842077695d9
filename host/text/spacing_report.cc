#include "host/text/spacing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace folio::host::text {

void SpacingTally::add(const TextLayout& layout) {
  int run = 0;
  for (const LaidLine& line : layout.lines) {
    ++lines;
    if (line.justified) {
      ++justified;
      spaceSum += line.wordSpace;
      widest = std::max(widest, line.wordSpace);
      loose += line.wordSpace > kLoose;
      veryLoose += line.wordSpace > kVeryLoose;
      letterSpaced += std::fabs(line.letterSpace) > 0.001;
    }
    run = line.hyphenated ? run + 1 : 0;
    hyphenated += line.hyphenated;
    longestRun = std::max(longestRun, run);
  }
}

void SpacingTally::add(const SpacingTally& o) {
  lines += o.lines, justified += o.justified, spaceSum += o.spaceSum;
  widest = std::max(widest, o.widest);
  loose += o.loose, veryLoose += o.veryLoose, letterSpaced += o.letterSpaced, hyphenated += o.hyphenated;
  longestRun = std::max(longestRun, o.longestRun);
}

std::string SpacingTally::describe() const {
  auto share = [&](int n) { return justified ? 100.0 * n / justified : 0.0; };
  char text[256];
  std::snprintf(text, sizeof text,
                "lines %d justified %d space %.0f%% widest %.0f%% loose %d (%.1f%%) very-loose %d (%.1f%%) "
                "letter-spaced %d (%.1f%%) hyphenated %d run %d",
                lines, justified, std::round(meanSpace() * 100), std::round(widest * 100), loose,
                share(loose), veryLoose, share(veryLoose), letterSpaced, share(letterSpaced), hyphenated,
                longestRun);
  return text;
}

}  // namespace folio::host::text
