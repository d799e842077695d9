// Text layout of a box within its document: the runaround of the boxes on top of it, and what the host
// keeps between drawings (laid-out boxes, decoded pictures).
#ifndef FOLIOSET_HOST_RENDER_BOX_LAYOUT_H_
#define FOLIOSET_HOST_RENDER_BOX_LAYOUT_H_

#include <memory>
#include <vector>

#include "host/model/document.h"
#include "host/model/workspace.h"
#include "host/pictures/picture_file.h"
#include "host/text/layout.h"

namespace folio::host {

// The caches of one host: each LayoutHost owns its own, so two hosts in one process (tests, tools)
// never see each other's boxes or pictures.
struct HostCaches {
  text::LayoutCache layouts;
  pictures::PictureCache pictures;
};

// Text-wrap rectangles (bounds grown by the runaround outsets) of the boxes after this one in host
// order whose runaround is not none. Groups themselves take no part; their members do.
std::vector<text::Rect> RunaroundObstacles(const Document& document, const Box& box);

// Lets go of what the caches hold for documents no longer open (their boxes' layouts, the pictures
// only they placed), and gives the freed memory back to the system.
void ReleaseClosedDocuments(HostCaches& caches, const Workspace& workspace);

// The box's layout from the cache (laid out again only when something it depends on changed).
std::shared_ptr<const text::TextLayout> LayoutOfBox(HostCaches& caches, const Document& document,
                                                    const Box& box);

// Lines of the box's text left over (set at its column width), 0 when all of it shows.
int32_t LinesOverOfBox(HostCaches& caches, const Document& document, const Box& box);

// Height in points (insets included) the box needs for all its text at its present width.
double TextHeightOfBox(HostCaches& caches, const Document& document, const Box& box);

// Lines of room left in the box when all its text shows (see text::LinesOfRoom), 0 when text is left over.
int32_t LinesShortOfBox(HostCaches& caches, const Document& document, const Box& box);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_RENDER_BOX_LAYOUT_H_
