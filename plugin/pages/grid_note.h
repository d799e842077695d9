// The page's own grid against the workstation's: Change Column makes its widths from the settings'
// "Column Width" and "Gutter Width", so a page whose columns are another width gets stories that do
// not fit its columns. The page maker is told when such a page opens.
#ifndef FOLIOSET_PLUGIN_PAGES_GRID_NOTE_H_
#define FOLIOSET_PLUGIN_PAGES_GRID_NOTE_H_

#include <string>

namespace folio {

// The note for a page column width and gutter against the settings' (inches); empty when they agree
// (to a thousandth of an inch: the page row and the settings round differently).
std::string GridDifference(double pageColumn, double pageGutter, double settingsColumn,
                           double settingsGutter);

// Shows the note for the page opened last, once per page (`page` names it) until another page opens.
void TellGridDifference(const std::string& page);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_GRID_NOTE_H_
