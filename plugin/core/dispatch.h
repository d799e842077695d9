// Menu commands (event 9): the checks most commands share and the call of each command's operation.
#ifndef FOLIOSET_PLUGIN_CORE_DISPATCH_H_
#define FOLIOSET_PLUGIN_CORE_DISPATCH_H_

#include <cstdint>

#include "plugin/core/menus.h"
#include "sdk/host_services.h"

namespace folio {

// Runs one command: its checks in order (the first that fails shows its message and ends the
// command), then its operation.
void RunCommand(Command command);

// The crosser follow-up of a column change command: runs for 2 columns and more, when Shift was down
// at the last key or click and a box is selected, with the factor "CROSSER SETTINGS"/"Box Width"
// divided by the column width (2, 2.5, 4, 4.5, 6, 7, 8 columns) or 1 (3, 3.5, 5 columns). False when
// it does not run; also without a column width, which gives no factor.
bool CrosserFollowUpFactor(Command command, double* factor);

// The checks commands share. Each shows its message when it fails (none for the page location).
// "Please Open A Page." (title "") unless the page-open flag is set.
bool CheckPageOpen();
// "Please Open A document First." (title "Message") unless a document is open.
bool CheckDocumentOpen();
// "This Page is Not The Valid Page " + logical page number + " of " + edition code + " Edition"
// (title "ValidPage") unless the front document is the current page.
bool CheckPageIdentity();
// The front document lies in the page location; no message.
bool CheckPageLocation();
// "Please Select A Box." with the title given unless a box is selected; the box in *box.
bool CheckBoxSelected(const char* title, BoxHandle* box);

// The story palette (plug-in dialog base + 4): opened and marked open (not marked when the host
// cannot open it); closed, if its window is still open, and marked closed.
void OpenStoryPalette();
void CloseStoryPalette();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_CORE_DISPATCH_H_
