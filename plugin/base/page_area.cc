#include "plugin/base/page_area.h"

#include "plugin/base/state.h"

namespace folio {

namespace {

struct Bounds {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
};

// True when the box covers some of the page's area (a rule lying along an edge inside it counts).
bool ReachesInto(const Bounds& box, int16_t page, int32_t width, int32_t height) {
  int32_t x = 0, y = 0;
  if (!Host().GetPageOrigin(page, &x, &y)) return false;
  return box.top < y + height && box.bottom > y && box.left < x + width && box.right > x;
}

}  // namespace

int16_t PageOfBox(BoxHandle box) {
  int16_t page = 0;
  if (box == 0 || !Host().GetBoxPage(box, 0, &page)) return 0;
  FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
  if (record == nullptr) return 0;
  const Bounds bounds{record->top, record->left, record->bottom, record->right};
  Host().ReleaseBoxRecord(record, 0);
  int32_t width = 0, height = 0;
  if (!Host().GetPageSize(&width, &height)) return 0;
  if (page >= 1 && ReachesInto(bounds, page, width, height)) return page;
  const int32_t pages = Host().GetPageCount();
  for (int16_t p = 1; p <= pages; ++p) {
    if (p != page && ReachesInto(bounds, p, width, height)) return p;
  }
  return 0;
}

}  // namespace folio
