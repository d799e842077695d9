// Message boxes: the one way the plug-in shows the user a message or asks a question. Each box is
// owned by the host's main window once the menus are built (before that, by no window).
#ifndef FOLIOSET_PLUGIN_BASE_MESSAGE_BOX_H_
#define FOLIOSET_PLUGIN_BASE_MESSAGE_BOX_H_

#include <string>

namespace folio {

// Shows text under title (which may be empty) with an OK button.
void ShowMessage(const std::string& text, const std::string& title);
// The same with the warning icon.
void ShowWarning(const std::string& text, const std::string& title);
// The same with the information icon.
void ShowInformation(const std::string& text, const std::string& title);
// Asks a question with the Yes and No buttons and the question icon; true when the answer is Yes.
bool AskYesNo(const std::string& text, const std::string& title);
// The same with No as the default button: for a question whose Yes cannot be undone, a box answered
// without reading it keeps things as they are.
bool AskYesNoDefaultNo(const std::string& text, const std::string& title);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_MESSAGE_BOX_H_
