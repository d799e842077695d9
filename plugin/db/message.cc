// The database code's message boxes (kept apart: the ODBC headers do not mix with windows.h).
#include "platform/control.h"
#include "plugin/db/statement.h"
#include "win32/windows.h"

namespace folio::db {

void ShowMessage(const std::string& text, const std::string& title) {
  MessageBoxA(platform::MainWindow(), text.c_str(), title.c_str(), MB_OK);
}

}  // namespace folio::db
