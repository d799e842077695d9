/*
 * Reads and selects dialog list rows through the host, and fills and reads the shared day, month
 * and year lists. Rows are matched by their whole text. Picked values come from row positions, so
 * PickedDate depends on the fill order used here.
 */
#include "plugin/pages/dialog_lists.h"

#include <strings.h>

#include <algorithm>

#include "plugin/base/binding.h"
#include "plugin/base/state.h"
#include "plugin/settings/settings.h"

namespace folio {

namespace {

constexpr int kFirstYear = 2019;
constexpr int kLastListedYear = 2026;
const char* const kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string ListRowText(int32_t dialog, int32_t item, int32_t row, int32_t size) {
  std::string buffer(static_cast<size_t>(size), '\0');
  Host().ListGetRow(dialog, item, row, buffer.data(), size);
  // c_str ends the string at the first NUL, so the zero padding the buffer was made with is not
  // returned.
  return buffer.c_str();
}

std::string SelectedRowText(int32_t dialog, int32_t item) {
  int32_t row = Host().ListSelectedRow(dialog, item);
  return row < 0 ? std::string() : ListRowText(dialog, item, row);
}

void SelectRowText(int32_t dialog, int32_t item, const std::string& text) {
  int32_t rows = Host().ListRowCount(dialog, item);
  for (int32_t r = 0; r < rows; ++r) {
    if (ListRowText(dialog, item, r) == text) {
      Host().ListSelectRow(dialog, item, r);
      return;
    }
  }
}

void FillDateLists(int32_t dialog, const DateListItems& items) {
  const PaperDate& date = State().paperDate;
  Host().ListClear(dialog, items.day);
  for (int d = 1; d <= 31; ++d) {
    Host().ListAddRow(dialog, items.day, (d < 10 ? "0" + std::to_string(d) : std::to_string(d)).c_str());
  }
  // A one-digit work day such as "5" becomes "05" so that it matches the row texts.
  std::string day = date.workDay.size() == 1 ? "0" + date.workDay : date.workDay;
  SelectRowText(dialog, items.day, day);
  Host().ListClear(dialog, items.month);
  for (const char* m : kMonthNames) Host().ListAddRow(dialog, items.month, m);
  for (int m = 0; m < 12; ++m) {
    // Only the first three letters are compared, ignoring case, so "january" or "JAN" selects Jan.
    if (date.monthName.size() >= 3 && strncasecmp(date.monthName.c_str(), kMonthNames[m], 3) == 0) {
      Host().ListSelectRow(dialog, items.month, m);
    }
  }
  // The years run to the later of the last listed year and the work day's year, so the list never
  // ends before the current paper day.
  Host().ListClear(dialog, items.year);
  // With a work year of "2031", the list runs from 2019 to 2031.
  int lastYear = std::max(kLastListedYear, settings::ToInteger(date.workYear));
  for (int y = kFirstYear; y <= lastYear; ++y)
    Host().ListAddRow(dialog, items.year, std::to_string(y).c_str());
  SelectRowText(dialog, items.year, date.workYear);
}

bool PickedDate(int32_t dialog, const DateListItems& items, int* day, int* month, int* year) {
  int32_t d = Host().ListSelectedRow(dialog, items.day);
  int32_t m = Host().ListSelectedRow(dialog, items.month);
  // Rows are in fill order, so row 0 is day 01 and month Jan; a day the month does not have, such
  // as 31 Feb, still passes this check.
  if (d < 0 || m < 0 || m >= 12) return false;
  *day = d + 1;
  *month = m + 1;
  *year = settings::ToInteger(SelectedRowText(dialog, items.year));
  return true;
}

std::string PickedDateShown(int32_t dialog, const DateListItems& items) {
  int32_t d = Host().ListSelectedRow(dialog, items.day);
  int32_t m = Host().ListSelectedRow(dialog, items.month);
  // Uses the day row's own text, so the message names the date exactly as it was picked.
  return (d >= 0 ? ListRowText(dialog, items.day, d) : std::string("?")) + " " +
         (m >= 0 && m < 12 ? kMonthNames[m] : "?") + " " + SelectedRowText(dialog, items.year);
}

}  // namespace folio
