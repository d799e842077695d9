/*
 * Answers each text box's layout questions from the host's layout cache, handing it the rectangles
 * of boxes stacked above that box which its text must flow around, and shrinks the layout and
 * picture caches to what open documents still use.
 */
#include "host/render/box_layout.h"

#include <malloc.h>

#include <algorithm>
#include <set>
#include <string>

#include "sdk/fixed.h"

namespace folio::host {

// Only boxes after this one in host order, which lie on top of it, push its text aside; groups and
// boxes without runaround are skipped.
std::vector<text::Rect> RunaroundObstacles(const Document& document, const Box& box) {
  std::vector<text::Rect> out;
  bool above = false;
  for (const auto& other : document.boxes()) {
    if (other.get() == &box) {
      above = true;
      continue;
    }
    if (!above || other->isGroup || other->record.runaround == kRunaroundNone) continue;
    const FolioBoxRecord& r = other->record;
    // Edges are sorted because a record may hold top below bottom; each side then grows by its own
    // runaround distance, so top 50, bottom 100 and runaroundTop 6 give an obstacle starting at
    // 44.
    double top = Fixed::toPoints(std::min(r.top, r.bottom)),
           bottom = Fixed::toPoints(std::max(r.top, r.bottom));
    double left = Fixed::toPoints(std::min(r.left, r.right)),
           right = Fixed::toPoints(std::max(r.left, r.right));
    out.push_back(text::Rect{top - Fixed::toPoints(r.runaroundTop), left - Fixed::toPoints(r.runaroundLeft),
                             bottom + Fixed::toPoints(r.runaroundBottom),
                             right + Fixed::toPoints(r.runaroundRight)});
  }
  return out;
}

std::shared_ptr<const text::TextLayout> LayoutOfBox(HostCaches& caches, const Document& document,
                                                    const Box& box) {
  // Obstacles are gathered again on each call, so the cache is always given the boxes currently
  // above.
  return caches.layouts.get(box.handle, box.story, box.record, RunaroundObstacles(document, box),
                            document.colours());
}

int32_t LinesShortOfBox(HostCaches& caches, const Document& document, const Box& box) {
  return caches.layouts.linesShort(box.handle, box.story, box.record, RunaroundObstacles(document, box),
                                   document.colours());
}

double TextHeightOfBox(HostCaches& caches, const Document& document, const Box& box) {
  return caches.layouts.textHeight(box.handle, box.story, box.record, RunaroundObstacles(document, box),
                                   document.colours());
}

int32_t LinesOverOfBox(HostCaches& caches, const Document& document, const Box& box) {
  return caches.layouts.linesOver(box.handle, box.story, box.record, RunaroundObstacles(document, box),
                                  document.colours());
}

// Every box handle and picture path still in an open document is kept; whatever closed documents
// left is released.
void ReleaseClosedDocuments(HostCaches& caches, const Workspace& workspace) {
  std::set<uint32_t> boxes;
  std::set<std::string> pictures;
  for (const auto& document : workspace.documents()) {
    for (const auto& box : document->boxes()) {
      boxes.insert(box->handle);
      // The resolved path is used when there is one, the path as given otherwise.
      pictures.insert(box->picture.resolvedPath.empty() ? box->picture.path : box->picture.resolvedPath);
    }
  }
  caches.layouts.keepOnly(boxes);
  caches.pictures.keepOnly(pictures);
  // malloc_trim(0) asks glibc to return freed heap memory to the system.
  malloc_trim(0);
}

}  // namespace folio::host
