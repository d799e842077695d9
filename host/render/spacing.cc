/*
 * Lays out each text box through the shared caches, tallies its line spacing, and adds that tally
 * to a per-page map and to a document total. The box lines come first in box order, then one line
 * per page in ascending page order, then the total.
 */
#include "host/render/spacing.h"

#include <map>

#include "host/text/spacing_report.h"

namespace folio::host {

std::vector<std::string> SpacingReport(HostCaches& caches, const Document& document) {
  std::vector<std::string> out;
  std::map<int, text::SpacingTally> pages;
  text::SpacingTally all;
  for (const auto& box : document.boxes()) {
    // Groups, boxes without text and line shapes have no text lines, so they add to no total.
    if (box->isGroup || box->record.content != kContentText || box->record.shape == kShapeLine) continue;
    text::SpacingTally tally;
    tally.add(*LayoutOfBox(caches, document, *box));
    out.push_back("spacing box " + std::to_string(box->storedId) + " page " + std::to_string(box->page) +
                  " " + tally.describe());
    pages[box->page].add(tally);
    all.add(tally);
  }
  for (const auto& [page, tally] : pages)
    out.push_back("spacing page " + std::to_string(page) + " " + tally.describe());
  out.push_back("spacing all " + all.describe());
  return out;
}

}  // namespace folio::host
