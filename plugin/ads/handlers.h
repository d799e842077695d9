// The ads area's event handlers: the ad dummy dialogs.
#ifndef FOLIOSET_PLUGIN_ADS_HANDLERS_H_
#define FOLIOSET_PLUGIN_ADS_HANDLERS_H_

#include <cstdint>

#include "sdk/host_abi.h"

namespace folio {

int32_t OnCreateAdDummyDialogEvent(FolioEventRecord* record);
int32_t OnSaveAdDummyDialogEvent(FolioEventRecord* record);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_HANDLERS_H_
