// Binding to the host's service tables at start-up.
#ifndef FOLIOSET_PLUGIN_BASE_BINDING_H_
#define FOLIOSET_PLUGIN_BASE_BINDING_H_

#include <cstdint>
#include <string>

#include "sdk/host_abi.h"

namespace folio {

// Checks the interface version and the HostServices layout the host was built with, copies the block's first
// 44 bytes, fetches the core table (its absence is only recorded) and every service suite in order. Returns
// 0, kFolioWrongInterface, or kFolioActivationFailed when a suite cannot be fetched.
int32_t BindHost(FolioStartupBlock* block);

// Looks the utility service up by its code and fetches its table. True when bound.
bool BindUtilityService();

// The front document's file name and path; kFolioNoCoreTable when the core table is missing.
int32_t GetDocumentPath(std::string* name, std::string* path);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_BINDING_H_
