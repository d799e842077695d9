/*
 * Keeps one PageHooks set that every PageAreaHooks call returns, created on first use.
 */
#include "plugin/pages/page_hooks.h"

namespace folio {

PageHooks& PageAreaHooks() {
  // Built on the first call; each later call returns this same object, so hooks installed once
  // stay visible to all callers.
  static PageHooks hooks;
  return hooks;
}

}  // namespace folio
