// Where a box stands: on one of the document's pages, or beside them on the pasteboard.
#ifndef FOLIOSET_PLUGIN_BASE_PAGE_AREA_H_
#define FOLIOSET_PLUGIN_BASE_PAGE_AREA_H_

#include <cstdint>

#include "sdk/host_services.h"

namespace folio {

// The page of the front document that the box reaches into: the host's page of the box when the
// box's bounds reach into that page, else the first page they reach into. 0 when the box lies wholly
// off every page (above, below or beside them), or is no box. The host numbers a box made off the
// pages by the nearest page, so its number alone does not say that the box is on it.
int16_t PageOfBox(BoxHandle box);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_PAGE_AREA_H_
