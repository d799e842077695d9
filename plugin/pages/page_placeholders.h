// The placeholders a page template carries: "pp" for the page number and "dd/mm/yyyy" or "mm/yyyy"
// for the issue date, filled on the front document when a page is opened.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_PLACEHOLDERS_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_PLACEHOLDERS_H_

#include <string>

#include "plugin/base/state.h"

namespace folio {

// The long date of the date placeholders as its runs: weekday, day digits, month name and one
// blank, ", ", year digits (names as the settings give them).
struct LongDate {
  std::string weekday, day, month, comma, year;
  std::string Text() const { return weekday + day + month + comma + year; }
};
LongDate MakeLongDate(DbDialect dialect, const PaperDate& date);

// Fills the page-number placeholders ("pp") and the date placeholders of the front document.
void PlacePageNumber(const std::string& number);
void PlacePageDate(const PaperDate& date);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_PLACEHOLDERS_H_
