// What the page dialogs do with their lists: read a row, select a row by its text, and the three
// date lists (day, month, year) that the page dialog and the centre dialog share.
#ifndef FOLIOSET_PLUGIN_PAGES_DIALOG_LISTS_H_
#define FOLIOSET_PLUGIN_PAGES_DIALOG_LISTS_H_

#include <cstdint>
#include <string>

namespace folio {

// The text of a list row (empty for a row that is not there).
std::string ListRowText(int32_t dialog, int32_t item, int32_t row, int32_t size = 257);
// The text of the selected row; empty when none is selected.
std::string SelectedRowText(int32_t dialog, int32_t item);
// Selects the first row whose whole text is text; nothing when there is none.
void SelectRowText(int32_t dialog, int32_t item, const std::string& text);

// The ids of a dialog's day, month and year lists.
struct DateListItems {
  int32_t day;
  int32_t month;
  int32_t year;
};
// Fills the lists (days "01" ... "31", "Jan" ... "Dec", the years from 2019 to the later of 2026
// and the work day's year) and selects the paper date's work day, month and year.
void FillDateLists(int32_t dialog, const DateListItems& items);
// The picked day (1-31), month (1-12) and year. False when the day or the month list has no
// selection.
bool PickedDate(int32_t dialog, const DateListItems& items, int* day, int* month, int* year);
// The picked date as shown ("31 Feb 2026", "?" for a list without a selection).
std::string PickedDateShown(int32_t dialog, const DateListItems& items);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_DIALOG_LISTS_H_
