// The page record is written when a page is opened; until pages can be opened no document is a page.
#include "plugin/pages/page_identity.h"

#include "plugin/core/state.h"

namespace folio {

void LoadPageState() {}

bool IsValidPage(uint32_t, uint32_t) { return false; }

bool IsInPageLocation() { return false; }

}  // namespace folio
