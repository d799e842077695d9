// Plug-in records on boxes and documents, host memory and unique ids.
#include <cstring>

#include "host/services/layout_host.h"

namespace folio::host {

FolioHandle LayoutHost::NewHandle(int32_t size) {
  // Sizes run from 0 to 64 MiB. The handle is the address of a char* held in a separate heap block
  // owned by handles_; that char* points at the zero-filled buffer. The block does not move when
  // the map changes, so *handle stays valid until DisposeHandle.
  if (size < 0 || size > (64 << 20)) return nullptr;
  auto block = std::make_unique<std::pair<char*, std::vector<char>>>();
  block->second.assign(static_cast<size_t>(size), '\0');
  block->first = block->second.data();
  FolioHandle handle = &block->first;
  handles_[handle] = std::move(block);
  return handle;
}

void LayoutHost::DisposeHandle(FolioHandle handle) { handles_.erase(handle); }

int32_t LayoutHost::GetHandleSize(FolioHandle handle) {
  auto it = handles_.find(handle);
  return it == handles_.end() ? 0 : static_cast<int32_t>(it->second->second.size());
}

// Returns a fresh copy that the caller owns and must give back with DisposeHandle. Document scope
// is keyed by key alone; any other scope is keyed by scope and key on the box. Absent data gives
// null, not an empty handle.
FolioHandle LayoutHost::GetPluginData(BoxHandle owner, int32_t scope, uint32_t key) {
  Document* document = workspace_.front();
  if (document == nullptr) return nullptr;
  const std::vector<char>* bytes = nullptr;
  if (scope == kScopeDocument) {
    auto it = document->data().find(key);
    if (it != document->data().end()) bytes = &it->second;
  } else {
    Box* b = box(owner);
    if (b == nullptr) return nullptr;
    auto it = b->data.find({scope, key});
    if (it != b->data.end()) bytes = &it->second;
  }
  if (bytes == nullptr) return nullptr;
  FolioHandle handle = NewHandle(static_cast<int32_t>(bytes->size()));
  // Empty data still yields a live zero-size handle; only the copy is skipped.
  if (handle != nullptr && !bytes->empty()) std::memcpy(*handle, bytes->data(), bytes->size());
  return handle;
}

int32_t LayoutHost::SetPluginData(BoxHandle owner, int32_t scope, uint32_t key, FolioHandle handle) {
  Document* document = workspace_.front();
  auto it = handles_.find(handle);
  if (document == nullptr || it == handles_.end()) return 0;
  const std::vector<char>& bytes = it->second->second;
  if (scope == kScopeDocument) {
    // Stores a copy of the bytes, so the handle stays the caller's to change or dispose.
    document->data()[key] = bytes;
  } else {
    Box* b = box(owner);
    if (b == nullptr) return 0;
    b->data[{scope, key}] = bytes;
  }
  document->setDirty(true);
  return 1;
}

void LayoutHost::EndPluginDataAccess() {}

// Returns the counter and then advances it, so each call yields the next value.
int16_t LayoutHost::NewUniqueId() { return nextUniqueId_++; }

}  // namespace folio::host
