// The login dialog: user name and password, tried as often as the user likes.
#include <string>

#include "platform/control.h"
#include "plugin/base/state.h"
#include "plugin/db/handlers.h"
#include "plugin/db/login.h"
#include "win32/windows.h"

namespace folio {

namespace {
constexpr int32_t kUserNameItem = 10;
constexpr int32_t kPasswordItem = 20;
constexpr int32_t kOkItem = 1;
constexpr int32_t kCancelItem = 2;

std::string ItemText(int32_t dialog, int32_t item) {
  char buffer[256] = {};
  Host().GetItemText(dialog, item, buffer, sizeof buffer);
  return buffer;
}
}  // namespace

int32_t OnLoginDialogEvent(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  if (record->kind == kDialogOpened) {
    Host().SelectItemText(record->dialog, kUserNameItem);
    return 0;
  }
  if (record->kind != kDialogItemHit) return 0;
  Identity& identity = State().identity;
  if (record->item == kOkItem) {
    std::string user = ItemText(record->dialog, kUserNameItem);
    std::string password = ItemText(record->dialog, kPasswordItem);
    identity.loginName = user;
    if (!CheckLogin(user, password)) {
      MessageBoxA(platform::MainWindow(), "Either UserID or Password is Not Correct.", "Invalid LogIn",
                  MB_OK);
      return 0;
    }
    identity.loggedIn = true;
    LoadPermission();  // once per login; the menus ask db/rights.h
    Host().CloseDialog(record->dialog, kOkItem);
  } else if (record->item == kCancelItem) {
    identity.loggedIn = false;
    Host().CloseDialog(record->dialog, kCancelItem);
  }
  return 0;
}

}  // namespace folio
