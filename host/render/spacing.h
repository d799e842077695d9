// The typography report of a document: the spacing of every text box's lines, per page and in all.
#ifndef FOLIOSET_HOST_RENDER_SPACING_H_
#define FOLIOSET_HOST_RENDER_SPACING_H_

#include <string>
#include <vector>

#include "host/render/box_layout.h"

namespace folio::host {

// One line per text box ("spacing box ID page N ..."), per page ("spacing page N ...") and for the
// document ("spacing all ..."), with text::SpacingTally::describe's figures.
std::vector<std::string> SpacingReport(HostCaches& caches, const Document& document);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_RENDER_SPACING_H_
