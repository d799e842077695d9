// The host's document events around saving: after the host's own save the page goes on to the
// server (44; kept held after the front end's Save), a save-as copy goes there too (55), a save on the server
// drive counts towards the page images (47), and a page closed (57, also for each page open when the host
// ends) goes to the server and is given back, unless its last changes could not be saved.
#include "plugin/base/state.h"
#include "plugin/pages/handlers.h"
#include "plugin/pages/server_save.h"

namespace folio {

int32_t OnPreviewAfterSave(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  // The front end's Save keeps the page held, as the plug-in's own saves do; the host's gives it back.
  if (record->item == kSaveKeepsPageHeld) State().saving.savedByPlugin = true;
  AfterHostSave(1);  // the host sends this only after a save that succeeded
  return 0;
}

int32_t OnSaveAsCopy(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  SavePageToServer();
  return 0;
}

int32_t OnDocumentClosing(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  GiveBackOnClose(record->item == kClosingUnsaved);
  return 0;
}

int32_t OnSaveOnServerNotice(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  PageImageTick();
  return 0;
}

}  // namespace folio
