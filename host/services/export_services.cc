// Page export of the front document.
#include "host/render/render.h"
#include "host/services/layout_host.h"

namespace folio::host {

// The renderer's error text is dropped, so callers only see 1 or 0. Page, kind and scale are
// passed on unchecked.
int32_t LayoutHost::ExportPage(int16_t page, int32_t kind, const char* path, double scale) {
  Document* document = workspace_.front();
  if (document == nullptr || path == nullptr) return 0;
  std::string error;
  return render::ExportPageAt(*document, page, kind, path, scale, caches_, &error) ? 1 : 0;
}

}  // namespace folio::host
