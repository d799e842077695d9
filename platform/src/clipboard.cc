// The clipboard (one per process) and the global memory blocks that carry its data.
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// A GlobalAlloc block: its bytes, whose size never changes after allocation, and a lock count that
// GlobalLock raises and GlobalUnlock lowers, never below zero.
struct Block {
  std::vector<char> bytes;
  int locks = 0;
};

// One mutex guards all of this state. A handle is valid only while its Block is in `blocks`, so
// every entry point checks membership before use. Each block in `formats` is also in `blocks`.
struct ClipboardState {
  std::mutex mu;
  std::set<Block*> blocks;           // every live GlobalAlloc block
  bool open = false;
  std::map<UINT, Block*> formats;    // owned by the clipboard once set
};

ClipboardState& Clip() {
  static auto* state = new ClipboardState;
  return *state;
}

// Looks the handle up in the live set instead of dereferencing it, so a freed or unknown handle
// gives nullptr.
Block* AsBlock(ClipboardState& c, HGLOBAL h) {
  auto* b = static_cast<Block*>(h);
  return c.blocks.count(b) != 0 ? b : nullptr;
}

// The caller holds `mu`. Erasing from the live set makes later lookups reject this handle.
void FreeLocked(ClipboardState& c, Block* b) {
  c.blocks.erase(b);
  delete b;
}

// Frees every block the clipboard owns, so handles once passed to SetClipboardData are invalid
// afterwards.
void EmptyLocked(ClipboardState& c) {
  for (auto& [format, block] : c.formats) FreeLocked(c, block);
  c.formats.clear();
}

// A zero-byte request still gets one zero byte: GlobalAlloc(0) gives GlobalSize 1 and reads as "".
Block* NewBlockLocked(ClipboardState& c, size_t bytes) {
  auto* b = new Block;
  b->bytes.assign(bytes == 0 ? 1 : bytes, '\0');
  c.blocks.insert(b);
  return b;
}

}  // namespace

namespace internal {
// Only clipboard-owned blocks are freed; blocks still held by callers stay live.
void ResetClipboard() {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  EmptyLocked(c);
  c.open = false;
}
}  // namespace internal

// Needs no OpenClipboard. Stops at the first zero or at the block's end: a block "ab\0\0" gives
// "ab".
std::string ClipboardText() {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  auto it = c.formats.find(CF_TEXT);
  if (it == c.formats.end()) return std::string();
  const std::vector<char>& bytes = it->second->bytes;
  return std::string(bytes.data(), strnlen(bytes.data(), bytes.size()));
}

// Drops every format, not only CF_TEXT, and stores a copy with its terminating zero. No open
// clipboard is needed.
void SetClipboardText(const std::string& text) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  EmptyLocked(c);
  Block* b = NewBlockLocked(c, text.size() + 1);
  std::memcpy(b->bytes.data(), text.c_str(), text.size() + 1);
  c.formats[CF_TEXT] = b;
}

}  // namespace folio::platform

using folio::platform::Clip;
using folio::platform::ClipboardState;
using folio::platform::internal::Fail;

extern "C" {

// The owner is ignored. A second open before CloseClipboard fails, whoever asks.
FOLIOWIN_API BOOL WINAPI OpenClipboard(HWND) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  if (c.open) return Fail(ERROR_ACCESS_DENIED);
  c.open = true;
  return TRUE;
}

FOLIOWIN_API BOOL WINAPI CloseClipboard(void) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  if (!c.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  c.open = false;
  return TRUE;
}

FOLIOWIN_API BOOL WINAPI EmptyClipboard(void) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  if (!c.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN);
  folio::platform::EmptyLocked(c);
  return TRUE;
}

// Setting the block a format already holds keeps it. A different block frees the old one. From
// here on the clipboard owns the block, so GlobalFree on it is refused.
FOLIOWIN_API HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  if (!c.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN), nullptr;
  folio::platform::Block* b = folio::platform::AsBlock(c, memory);
  if (b == nullptr) return Fail(ERROR_INVALID_HANDLE), nullptr;
  auto it = c.formats.find(format);
  if (it != c.formats.end() && it->second != b) folio::platform::FreeLocked(c, it->second);
  c.formats[format] = b;
  return memory;
}

// The handle stays clipboard-owned. A missing format gives nullptr without setting an error.
FOLIOWIN_API HANDLE WINAPI GetClipboardData(UINT format) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  if (!c.open) return Fail(ERROR_CLIPBOARD_NOT_OPEN), nullptr;
  auto it = c.formats.find(format);
  return it == c.formats.end() ? nullptr : it->second;
}

FOLIOWIN_API BOOL WINAPI IsClipboardFormatAvailable(UINT format) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  return c.formats.count(format) != 0 ? TRUE : FALSE;
}

// Flags are ignored: every block is zeroed. A failed allocation becomes nullptr with
// ERROR_NOT_ENOUGH_MEMORY.
FOLIOWIN_API HGLOBAL WINAPI GlobalAlloc(UINT, SIZE_T bytes) {
  try {
    ClipboardState& c = Clip();
    std::lock_guard lock(c.mu);
    return folio::platform::NewBlockLocked(c, bytes);  // always zeroed
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

FOLIOWIN_API LPVOID WINAPI GlobalLock(HGLOBAL memory) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  folio::platform::Block* b = folio::platform::AsBlock(c, memory);
  if (b == nullptr) return Fail(ERROR_INVALID_HANDLE), nullptr;
  ++b->locks;
  return b->bytes.data();
}

// With two locks, the first unlock returns TRUE and the second FALSE. The cleared last error tells
// that FALSE from a failure.
FOLIOWIN_API BOOL WINAPI GlobalUnlock(HGLOBAL memory) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  folio::platform::Block* b = folio::platform::AsBlock(c, memory);
  if (b == nullptr) return Fail(ERROR_INVALID_HANDLE);
  if (b->locks > 0) --b->locks;
  SetLastError(ERROR_SUCCESS);
  return b->locks > 0 ? TRUE : FALSE;  // FALSE (with no error) once unlocked
}

// On failure the handle itself is returned, as on Windows.
FOLIOWIN_API HGLOBAL WINAPI GlobalFree(HGLOBAL memory) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  folio::platform::Block* b = folio::platform::AsBlock(c, memory);
  if (b == nullptr) return Fail(ERROR_INVALID_HANDLE), memory;
  for (const auto& [format, owned] : c.formats) {
    if (owned == b) return Fail(ERROR_ACCESS_DENIED), memory;  // the clipboard owns it
  }
  folio::platform::FreeLocked(c, b);
  return nullptr;
}

// 0 for an unknown handle; otherwise at least 1.
FOLIOWIN_API SIZE_T WINAPI GlobalSize(HGLOBAL memory) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mu);
  folio::platform::Block* b = folio::platform::AsBlock(c, memory);
  return b == nullptr ? 0 : b->bytes.size();
}

}  // extern "C"
