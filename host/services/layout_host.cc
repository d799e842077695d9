/*
 * Builds the host around a borrowed transcript and resolves box handles in the front document,
 * where handle 0 stands for the selected box.
 */
#include "host/services/layout_host.h"

namespace folio::host {

LayoutHost::LayoutHost(Transcript& transcript) : transcript_(transcript) {}

LayoutHost::~LayoutHost() = default;

Box* LayoutHost::box(BoxHandle handle) {
  Document* document = workspace_.front();
  if (document == nullptr) return nullptr;
  if (handle == 0) handle = document->selection();
  return handle == 0 ? nullptr : document->find(handle);
}

}  // namespace folio::host
