// Message boxes and the host's main window.
#include <mutex>

#include "internal.h"
#include "platform/control.h"

namespace folio::platform {
namespace {

// Shared by every thread: the sink that answers message boxes and the main window's title, both
// guarded by mu.
struct UiState {
  std::mutex mu;
  MessageBoxSink sink;
  std::string mainTitle;
};

UiState& Ui() {
  // Made on first use and never deleted.
  static auto* state = new UiState;
  return *state;
}

// The one window this process has: an address inside this library, never dereferenced.
char mainWindowTag;

}  // namespace

// The buttons a box of this type shows, first button first.
std::vector<int> MessageBoxButtons(unsigned type) {
  // Only the button-group bits of type choose the list, and any group not listed shows a single
  // OK.
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    default:
      return {IDOK};
  }
}

int MessageBoxDefault(unsigned type) {
  const std::vector<int> buttons = MessageBoxButtons(type);
  // The default-button bits shifted down by 8 are a zero-based index: MB_DEFBUTTON2 (0x100) gives
  // 1, which is IDNO for MB_YESNO. An index past the list falls back to the first button.
  const size_t at = (type & MB_DEFMASK) >> 8;
  return at < buttons.size() ? buttons[at] : buttons.front();
}

namespace internal {
void ResetUi() {
  UiState& ui = Ui();
  std::lock_guard lock(ui.mu);
  // With no sink, later boxes answer with their default button, and with no title FindWindowA
  // finds nothing.
  ui.sink = nullptr;
  ui.mainTitle.clear();
}
}  // namespace internal

// The address of mainWindowTag is the same on every call, so handles from GetForegroundWindow and
// FindWindowA compare equal.
HWND MainWindow() { return reinterpret_cast<HWND>(&mainWindowTag); }

void SetMainWindowTitle(const std::string& title) {
  UiState& ui = Ui();
  std::lock_guard lock(ui.mu);
  ui.mainTitle = title;
}

void SetMessageBoxSink(MessageBoxSink sink) {
  UiState& ui = Ui();
  std::lock_guard lock(ui.mu);
  ui.sink = std::move(sink);
}

}  // namespace folio::platform

extern "C" {

FOLIOWIN_API int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  using namespace folio::platform;
  // Any exception, from building the list or from the sink, ends as IDOK instead of leaving
  // through the C entry point.
  try {
    std::vector<int> buttons = MessageBoxButtons(type);
    MessageBoxSink sink;
    {
      UiState& ui = Ui();
      std::lock_guard lock(ui.mu);
      // The sink is copied under the lock and called after the lock is released, so a sink can
      // call SetMessageBoxSink or SetMainWindowTitle without blocking on mu.
      sink = ui.sink;
    }
    if (!sink) return MessageBoxDefault(type);
    // Windows titles a box without caption "Error".
    int answer = sink(text != nullptr ? text : "", caption != nullptr ? caption : "Error", type);
    // An answer that is not one of this box's buttons is replaced: a sink answering IDYES to
    // MB_OKCANCEL gets the default button, IDOK unless the type names another.
    for (int b : buttons) {
      if (b == answer) return answer;
    }
    return MessageBoxDefault(type);
  } catch (...) {
    return IDOK;
  }
}

FOLIOWIN_API HWND WINAPI GetForegroundWindow(void) { return folio::platform::MainWindow(); }

FOLIOWIN_API HWND WINAPI GetParent(HWND) { return nullptr; }

FOLIOWIN_API HWND WINAPI FindWindowA(LPCSTR, LPCSTR windowName) {
  using namespace folio::platform;
  UiState& ui = Ui();
  std::lock_guard lock(ui.mu);
  // The class name is ignored and only an exact match with a non-empty title counts, so an empty
  // windowName never finds the window.
  if (windowName != nullptr && !ui.mainTitle.empty() && ui.mainTitle == windowName) return MainWindow();
  return nullptr;
}

}  // extern "C"
