// The login dialog: user name and password, tried as often as the user likes.
#include <string>

#include "plugin/base/dialog_ids.h"
#include "plugin/base/message_box.h"
#include "plugin/base/state.h"
#include "plugin/db/handlers.h"
#include "plugin/db/login.h"

namespace folio {

namespace {
using namespace dialogs;
using namespace dialogs::login;

// The buffer starts zeroed, so the result is empty when the host writes nothing.
std::string ItemText(int32_t dialog, int32_t item) {
  char buffer[256] = {};
  Host().GetItemText(dialog, item, buffer, sizeof buffer);
  return buffer;
}
}  // namespace

int32_t OnLoginDialogEvent(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  // On open, the user name's text is selected, so typing replaces it.
  if (record->kind == kDialogOpened) {
    Host().SelectItemText(record->dialog, kUserNameItem);
    return 0;
  }
  if (record->kind != kDialogItemHit) return 0;
  Identity& identity = State().identity;
  if (record->item == kOkItem) {
    std::string user = ItemText(record->dialog, kUserNameItem);
    std::string password = ItemText(record->dialog, kPasswordItem);
    // Stored before the check, so the typed name stays even after a failed try.
    identity.loginName = user;
    if (!CheckLogin(user, password)) {
      ShowMessage("Either UserID or Password is Not Correct.", "Invalid LogIn");
      // The dialog stays open for another try; loggedIn is left unchanged.
      return 0;
    }
    identity.loggedIn = true;
    LoadPermission();  // once per login; the menus ask db/rights.h
    Host().CloseDialog(record->dialog, kOkItem);
  } else if (record->item == kCancelItem) {
    // Cancel marks the user as not logged in and closes the dialog with kCancelItem.
    identity.loggedIn = false;
    Host().CloseDialog(record->dialog, kCancelItem);
  }
  return 0;
}

}  // namespace folio
