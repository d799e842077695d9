// Opening a page: the day's page file is made from the page's template once per issue date, opened
// in the host, stamped with its page record, its number and date placeholders filled, logged and
// locked to this workstation and user.
#ifndef FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_
#define FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_

#include <cstdint>
#include <string>

#include "plugin/base/state.h"

namespace folio {

// ---- Pure parts, for the operations and for tests ----

// The date picked in the page dialog (day 1-31, month 1-12, year) as the work date and the issue
// date, both yyyy-mm-dd: an evening paper carries the day itself, any other the next calendar day.
// False for a day the month does not have.
struct ChosenDates {
  std::string workDate;
  std::string issueDate;
};
bool ChosenDate(int day, int month, int year, bool evening, ChosenDates* out);

// The weekday number the daily dummy is keyed by (0 = Sunday ... 6 = Saturday), from the paper
// date's issueWeekday: MySQL's "%w" is already 0-based, SQL Server's and Oracle's are 1-7.
int PageDayNumber(const DbDialect& dialect, const std::string& issueWeekday);

// The day's page file name: issue day, month and year as the dialect gives them, "-", the
// edition's short name, "-", the page number in at least two digits, ".lyd". An imported name
// (anything but "kel" and empty) is the name instead.
std::string PageFileName(const PaperDate& date, const std::string& shortName, const std::string& page,
                         const std::string& importedName);

// The safety copy of a page file: the name without ".lyd", "-100", the time with ":" as "-", ".lyd".
std::string SafetyCopyName(const std::string& pageFileName, const std::string& timeOfDay);

// The page statement: 17 columns (template, geometry, release time, colour and continue flags,
// library, page number, daily page name, edition short name, imported name or "kel"). The page
// switch's form has no editions join and no short-name column (16 columns).
std::string PageStatementText(const DbDialect& dialect, const std::string& edition, const std::string& page,
                              const std::string& workDate, int pageDay, bool withEdition);

// The long date of the date placeholders as its runs: weekday, day digits, month name and one
// blank, ", ", year digits (names as the settings give them).
struct LongDate {
  std::string weekday, day, month, comma, year;
  std::string Text() const { return weekday + day + month + comma + year; }
};
LongDate MakeLongDate(const DbDialect& dialect, const PaperDate& date);

// ---- Operations ----

// The open from the page dialog and the open of the page switch. Non-zero when the page was opened
// and stamped; 0 after a message.
int32_t OpenPage(const std::string& page, const std::string& pageTitle);
int32_t SwitchPage(const std::string& page, const std::string& pageTitle);
// Opens the previous issue's page of the current edition for a date typed as MM-DD-YYYY (not
// stamped, not locked).
int32_t OpenPreviousPage(const std::string& page, const std::string& typedDate);

// Fills the page-number placeholders ("pp") and the date placeholders of the front document.
void PlacePageNumber(const std::string& number);
void PlacePageDate();

// One pagepreview row per page and day.
void RecordPagePreview(uint32_t edition, const std::string& page);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_OPEN_PAGE_H_
