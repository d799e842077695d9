// Work days written yyyy-mm-dd, as the newsroom's dates and the day folders of the server name them.
#ifndef FOLIOSET_PLUGIN_BASE_CALENDAR_DAYS_H_
#define FOLIOSET_PLUGIN_BASE_CALENDAR_DAYS_H_

#include <string>

namespace folio {

// A real calendar day written yyyy-mm-dd (years 1900 to 9999).
bool IsCalendarDay(const std::string& text);

// The day `days` days before `day` (after it for a negative count); empty when `day` is no calendar day.
std::string DaysBefore(const std::string& day, int days);

// The first day kept when `keepDays` days before `today` are kept (today - keepDays); empty (every day
// kept) when keepDays is not positive or today is no calendar day.
std::string FirstKeptDay(const std::string& today, int keepDays);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_CALENDAR_DAYS_H_
