// Saves the plug-in makes while the page maker goes on working (the palette's auto-save, after a
// story flow, a deletion or a continuation). The host's after-save handling copies the page to the
// server as after any save, but the page stays held by this workstation: giving it back here would
// let another workstation open the page while it is still being made, and one of the two would
// overwrite the other's work on the server.
#ifndef FOLIOSET_PLUGIN_PAGES_WORKING_SAVE_H_
#define FOLIOSET_PLUGIN_PAGES_WORKING_SAVE_H_

#include <cstdint>

namespace folio {

// Asks the host to save the front document, marked as the plug-in's own save. Answers the host's.
int32_t SaveWhileWorking();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_WORKING_SAVE_H_
