// Ad dummy files hold page coordinates; the host's records hold document coordinates. Both convert
// through the origin of page 1.
#ifndef FOLIOSET_PLUGIN_ADS_PAGE_COORDINATES_H_
#define FOLIOSET_PLUGIN_ADS_PAGE_COORDINATES_H_

#include <cstdint>

#include "plugin/base/state.h"

namespace folio {

struct PageOrigin {
  int32_t x = 0, y = 0;
};

inline PageOrigin FirstPageOrigin() {
  PageOrigin origin;
  Host().GetPageOrigin(1, &origin.x, &origin.y);
  return origin;
}

inline void PageToDocument(const PageOrigin& o, FolioBoxRecord* r) {
  r->top += o.y, r->bottom += o.y, r->left += o.x, r->right += o.x;
}

inline void DocumentToPage(const PageOrigin& o, FolioBoxRecord* r) {
  r->top -= o.y, r->bottom -= o.y, r->left -= o.x, r->right -= o.x;
}

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_PAGE_COORDINATES_H_
