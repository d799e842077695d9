#include "plugin/pages/working_save.h"

#include "plugin/base/binding.h"
#include "plugin/base/state.h"

namespace folio {

int32_t SaveWhileWorking() {
  // The mark lasts until the host reports the save (after-save, then the palette refresh ends it).
  State().saving.savedByPlugin = true;
  int32_t saved = Host().SaveFrontDocument();
  State().saving.savedByPlugin = false;
  return saved;
}

}  // namespace folio
