// The line account file: every text and picture box that lies on a page of the document in front
// (boxes wholly off the pages are left out) with its position, its group, its picture file or its
// text, for the newsroom's line-accounting tools.
//
// Each record is a newline, a keyword, "{", a value and "}" ("ValueBox{" and the section of a
// "ValueBox1" box stand without the newline). Lengths are inches from the page's top left corner,
// written with six decimals; a group's id is written whole (0 for a box in no group).
#ifndef FOLIOSET_PLUGIN_TOOLS_LINE_ACCOUNT_H_
#define FOLIOSET_PLUGIN_TOOLS_LINE_ACCOUNT_H_

#include <cstdint>
#include <string>

namespace folio {

// The section keyword of a text box, by the element name of its record, else by its style sheet
// name; textLength (the box's whole text, shown or not) decides between a heading keyword and
// "\nBody{" for long headings.
std::string LineAccountSection(const std::string& element, const std::string& styleSheet, size_t textLength);

// Writes the file of the front document into folder (made when missing): folder + "\" + the
// document's name less its last four characters + ".txt", replaced whole. False when it could not be
// written ("Error in opening file" shown).
bool WriteLineAccount(const std::string& folder);
// The page pass's export: "TIMER SETTINGS"/"Lineaccountpath" + the page's date folder.
bool ExportLineAccount();

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_TOOLS_LINE_ACCOUNT_H_
