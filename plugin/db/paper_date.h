// The paper date: the work day of the paper runs from 04:00 to 04:00 by the database server's
// clock; the issue date, the date the paper carries, is the day after the work day. The fields
// live in State().paperDate (PaperDate, core/state.h), filled by the column of the same number:
//
//   #  field         Oracle           SQL Server            MySQL
//   1  workDate      05-dec-2026      2026-12-05            2026-12-05
//   2  today         as 1             as 1                  as 1
//   3  workDay       05               5                     05
//   4  todayDay      as 3             as 3                  as 3
//   5  issueDate     as 1             as 1                  as 1
//   6  issueDay      as 3             as 3                  as 3
//   7  issueMonth    12               12 (no leading 0)     12
//   8  issueYear     2026             2026                  2026
//   9  issueWeekday  1-7 (territory)  1-7, 1 = Sunday       0-6, 0 = Sunday
//  10  monthName     dec (today's)    Dec (today's)         Dec (the work day's)
//  11  timeOfDay     -                hh:mm:ss              hh:mm:ss
//  12  workYear      -                2026                  2026
//
// A failing statement is reported (SQLState / Error) and leaves the fields it did not fetch as they
// were. With no dialect selected no statement runs and nothing changes.
#ifndef FOLIOSET_PLUGIN_DB_PAPER_DATE_H_
#define FOLIOSET_PLUGIN_DB_PAPER_DATE_H_

#include <string>

#include "plugin/base/state.h"

namespace folio {

// The day boundary: a server hour below it belongs to the previous day's work day.
inline constexpr int kDayBoundaryHour = 4;

// Loads all twelve fields from the server's clock.
void LoadPaperDate();
// Fields 1-9 for a chosen issue date (yyyy-mm-dd): the work day is the day before it.
void LoadPaperDateFor(const std::string& issueDate);
// The same as values, for an operation that keeps its own day (a page of a chosen date must not
// move to today when someone reloads the shared record). PaperDateNow also stores what it read in
// the shared record, as LoadPaperDate does; PaperDateFor leaves the shared record alone and takes
// fields 10-12 from it.
PaperDate PaperDateNow();
PaperDate PaperDateFor(const std::string& issueDate);
// The work day now (field-1 form; Oracle shifts at 04:00, SQL Server and MySQL give the calendar
// date), and the day after it (field-5 form).
std::string WorkDateNow();
std::string NextWorkDateNow();
// The server's date and time, up to 49 characters, for writing back into date-time columns.
std::string ServerDateTime();
// Sets State().paperDate.pageDateOffset: the days from the page date (the open page's chosen date)
// to the issue date; positive for a page date before the issue date.
void DaysFromIssueDate(const std::string& pageDate);
// True when the database takes the text as a date (its own connection; the isdate function, which
// the newsroom database provides under every dialect).
bool IsServerDate(const std::string& text);
// The clause that keeps a date-time column inside the current work day:
// " and X>='<workDate> 04:00:00'and X<'<issueDate> 04:00:00'" (Oracle with to_date).
std::string PaperDayWindow(const std::string& column);

// ---- The statement texts, for the operations above and for tests ----
std::string HourQueryText(const DbDialect& dialect);
// A hour text as the hour query returns it; anything that is no number is hour 0.
int HourFromText(const std::string& text);
std::string PaperDateText(const DbDialect& dialect, int hour, bool evening);
std::string PaperDateForText(const DbDialect& dialect, bool evening, const std::string& issueDate);
std::string WorkDateNowText(const DbDialect& dialect, int hour);
std::string NextWorkDateNowText(const DbDialect& dialect, int hour);
std::string ServerDateTimeText(const DbDialect& dialect);
std::string DaysFromIssueDateText(const DbDialect& dialect, const PaperDate& date,
                                  const std::string& pageDate);
std::string IsServerDateText(const DbDialect& dialect, const std::string& text);
std::string PaperDayWindowFor(const DbDialect& dialect, const PaperDate& date, const std::string& column);
// "Pubtype" names an evening paper ("Evening" in any capitals).
bool IsEveningPaper(const std::string& pubType);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_DB_PAPER_DATE_H_
