/*
 * Shows every message through MessageBoxA, owned by the main window held in State().binding. Each
 * helper only chooses the buttons and icon.
 */
#include "plugin/base/message_box.h"

#include "plugin/base/state.h"
#include "win32/windows.h"

namespace folio {

namespace {
int Show(const std::string& text, const std::string& title, UINT type) {
  // Returns the id of the button pressed, or 0 when no box could be shown. A failed box therefore
  // never equals IDYES, and a question counts as answered No.
  return MessageBoxA(static_cast<HWND>(State().binding.mainWindow), text.c_str(), title.c_str(), type);
}
}  // namespace

void ShowMessage(const std::string& text, const std::string& title) { Show(text, title, MB_OK); }

void ShowWarning(const std::string& text, const std::string& title) {
  Show(text, title, MB_OK | MB_ICONWARNING);
}

void ShowInformation(const std::string& text, const std::string& title) {
  Show(text, title, MB_OK | MB_ICONINFORMATION);
}

bool AskYesNo(const std::string& text, const std::string& title) {
  return Show(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool AskYesNoDefaultNo(const std::string& text, const std::string& title) {
  // MB_DEFBUTTON2 makes No, the second button, the default, so pressing Enter answers No.
  return Show(text, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace folio
