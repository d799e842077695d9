/*
 * Checks strictly written yyyy-mm-dd days and counts days back from them through timegm and
 * gmtime_r, which work in UTC so no local time zone or clock change moves the result. Each public
 * function validates its input through ReadDay first and gives an empty string when it fails.
 */
#include "plugin/base/calendar_days.h"

#include <cstdio>
#include <ctime>

namespace folio {

namespace {

bool ReadDay(const std::string& text, int* y, int* m, int* d) {
  char rest;
  // Anything after the tenth character would fill rest and make sscanf return 4, so only exactly
  // three fields pass.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d%c", y, m, d, &rest) != 3)
    return false;
  // sscanf's %d also accepts a sign or spaces, such as "+024-01-01", so each digit position is
  // checked by hand.
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (text[i] < '0' || text[i] > '9') return false;
  if (*m < 1 || *m > 12 || *d < 1 || *y < 1900 || *y > 9999) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  // For "2024-02-30": February allows 28 + 1 in a leap year = 29 < 30, so it is rejected.
  return *d <= kDays[*m - 1] + (*m == 2 && leap ? 1 : 0);
}

}  // namespace

bool IsCalendarDay(const std::string& text) {
  int y, m, d;
  return ReadDay(text, &y, &m, &d);
}

std::string DaysBefore(const std::string& day, int days) {
  int y, m, d;
  if (!ReadDay(day, &y, &m, &d)) return std::string();
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  // The day of the month may fall out of range here, and timegm normalises it: "2024-03-01" with 1
  // gives day 0, which becomes "2024-02-29".
  tm.tm_mday = d - days;
  tm.tm_hour = 12;  // noon: no day is ever shortened into its neighbour
  const std::time_t t = timegm(&tm);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", gmtime_r(&t, &tm));
  return text;
}

std::string FirstKeptDay(const std::string& today, int keepDays) {
  return keepDays > 0 ? DaysBefore(today, keepDays) : std::string();
}

}  // namespace folio
