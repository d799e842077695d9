// Keyboard state as the host reports it.
#include <array>
#include <mutex>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// down is the current pressed state. toggled flips on each press, in the manner of Caps Lock. The
// state lives in one allocation that is never destroyed.
struct KeyState {
  std::mutex mu;
  std::array<bool, 256> down{};
  std::array<bool, 256> toggled{};
};

KeyState& Keys() {
  static auto* state = new KeyState;
  return *state;
}

// Keys outside 0..255 always read as up.
bool Down(const KeyState& k, int vk) {
  auto at = [&](int key) { return key >= 0 && key < 256 && k.down[key]; };
  // The generic Shift and Ctrl keys are down when either side is.
  if (vk == VK_SHIFT) return at(VK_SHIFT) || at(VK_LSHIFT) || at(VK_RSHIFT);
  if (vk == VK_CONTROL) return at(VK_CONTROL) || at(VK_LCONTROL) || at(VK_RCONTROL);
  return at(vk);
}

}  // namespace

namespace internal {
void ResetKeys() {
  KeyState& k = Keys();
  std::lock_guard lock(k.mu);
  k.down.fill(false);
  k.toggled.fill(false);
}
}  // namespace internal

// Only an up-to-down change flips the toggle, so repeated "down" reports without an "up" toggle
// once.
void SetKeyDown(int virtualKey, bool down) {
  if (virtualKey < 0 || virtualKey > 255) return;
  KeyState& k = Keys();
  std::lock_guard lock(k.mu);
  if (down && !k.down[virtualKey]) k.toggled[virtualKey] = !k.toggled[virtualKey];
  k.down[virtualKey] = down;
}

// Toggle states are kept.
void ReleaseAllKeys() {
  KeyState& k = Keys();
  std::lock_guard lock(k.mu);
  k.down.fill(false);
}

}  // namespace folio::platform

extern "C" {

FOLIOWIN_API SHORT WINAPI GetKeyState(int virtualKey) {
  using namespace folio::platform;
  KeyState& k = Keys();
  std::lock_guard lock(k.mu);
  // Down sets the high bit, which makes the returned SHORT negative; the low bit reports the
  // toggle.
  int state = Down(k, virtualKey) ? 0x8000 : 0;
  if (virtualKey >= 0 && virtualKey < 256 && k.toggled[virtualKey]) state |= 1;
  return static_cast<SHORT>(static_cast<uint16_t>(state));
}

FOLIOWIN_API SHORT WINAPI GetAsyncKeyState(int virtualKey) {
  using namespace folio::platform;
  KeyState& k = Keys();
  std::lock_guard lock(k.mu);
  // Only the pressed bit is reported; the toggle is left out.
  return static_cast<SHORT>(static_cast<uint16_t>(Down(k, virtualKey) ? 0x8000 : 0));
}

}  // extern "C"
