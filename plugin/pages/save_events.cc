// The host's document events around saving: a save of the page goes on to the server (47), each
// save counts towards the page images (44), and a save-as copy goes to the server too (55).
#include "plugin/pages/handlers.h"
#include "plugin/pages/server_save.h"

namespace folio {

int32_t OnSaveOnServerNotice(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    AfterHostSave(1);  // the host sends this notice only after a save that succeeded
  } catch (...) {
  }
  return 0;
}

int32_t OnPreviewAfterSave(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    PageImageTick();
  } catch (...) {
  }
  return 0;
}

int32_t OnSaveAsCopy(FolioEventRecord* record) {
  if (record == nullptr) return 0;
  try {
    SavePageToServer();
  } catch (...) {
  }
  return 0;
}

}  // namespace folio
