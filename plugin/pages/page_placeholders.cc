// The page-number and date placeholders of a page.
#include "plugin/pages/page_placeholders.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "plugin/base/binding.h"
#include "plugin/base/box_tags.h"
#include "plugin/base/message_box.h"
#include "plugin/base/shared_routines.h"
#include "plugin/pages/page_paths.h"
#include "plugin/settings/settings.h"
#include "win32/windows.h"

namespace folio {

namespace {

// True only when both texts have the same length and every byte pair matches under std::tolower,
// so "PP" equals "pp" but "pp " does not.
bool SameNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Lowercases copies of both texts and searches with FindText. Each byte maps to one byte, so a
// found offset also holds in the original text. The callers read a negative result as no match.
int FindNoCase(const std::string& text, const std::string& pattern) {
  std::string lower = text, lowerPattern = pattern;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : lowerPattern) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return FindText(lower, lowerPattern);
}

}  // namespace

LongDate MakeLongDate(DbDialect dialect, const PaperDate& date) {
  // Sunday comes first: the index from PageDayNumber is used directly, 0 for Sunday through 6 for
  // Saturday; any other value leaves the weekday empty.
  static const settings::SettingKey* const kDays[] = {
      &settings::kDaySunday,   &settings::kDayMonday, &settings::kDayTuesday, &settings::kDayWednesday,
      &settings::kDayThursday, &settings::kDayFriday, &settings::kDaySaturday};
  static const settings::SettingKey* const kMonths[] = {
      &settings::kMonthJanuary, &settings::kMonthFebruary, &settings::kMonthMarch,
      &settings::kMonthApril,   &settings::kMonthMay,      &settings::kMonthJune,
      &settings::kMonthJuly,    &settings::kMonthAugust,   &settings::kMonthSeptember,
      &settings::kMonthOctober, &settings::kMonthNovember, &settings::kMonthDecember};
  LongDate d;
  int weekday = PageDayNumber(dialect, date.issueWeekday);
  if (weekday >= 0 && weekday < 7) d.weekday = settings::Read(*kDays[weekday]);
  // The digit table keeps digits; anything else is dropped.
  auto digits = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c >= '0' && c <= '9') out += c;
    }
    return out;
  };
  d.day = digits(date.issueDay);
  // Only one leading zero is dropped: "05" becomes "5", "0" stays, "005" becomes "05".
  if (d.day.size() > 1 && d.day[0] == '0') d.day.erase(0, 1);
  int month = settings::ToInteger(date.issueMonth);
  // Month 3 reads kMonths[2], the March setting, and one blank follows the name; 0 or 13 leave the
  // month empty, so its run adds nothing.
  if (month >= 1 && month <= 12) d.month = settings::Read(*kMonths[month - 1]) + " ";
  d.comma = ", ";
  d.year = digits(date.issueYear);
  return d;
}

// ---- Placeholders ------------------------------------------------------------------------------------

namespace {

// Walks the boxes from FirstBox with NextBox until handle 0 and keeps those whose record says text
// content. A record that cannot be read skips its box, and each record is released before the next
// step.
std::vector<BoxHandle> TextBoxes() {
  std::vector<BoxHandle> boxes;
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
    if (record == nullptr) continue;
    bool text = record->content == kContentText;
    Host().ReleaseBoxRecord(record, 0);
    if (text) boxes.push_back(box);
  }
  return boxes;
}

// The box's whole text; false when it cannot be read.
bool BoxText(BoxHandle box, std::string* text) {
  int32_t length = Host().GetTextLength(box);
  if (length < 0) return false;
  // One byte more than the text gives GetText room for its terminator; the resize then drops it.
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  Host().GetText(box, 0, length, buffer.data(), length + 1);
  buffer.resize(static_cast<size_t>(length));
  *text = buffer;
  return true;
}

// Replaces [start, start + length) of a box's text by runs, each in its own font and size (empty
// font or size 0: as inserted).
struct Run {
  std::string text;
  std::string font;
  double size;
};
// Inserts all runs as one text over the range, then reselects each run's span to set its font and
// size. Example: start 4 and runs of 3 and 2 bytes give spans [4,7) and [7,9), and the caret ends
// at 9.
void ReplaceWithRuns(BoxHandle box, int32_t start, int32_t length, const std::vector<Run>& runs) {
  std::string whole;
  for (const Run& r : runs) whole += r.text;
  Host().SetTextSelection(box, start, start + length);
  Host().InsertText(box, whole.c_str());
  int32_t at = start;
  for (const Run& r : runs) {
    int32_t end = at + static_cast<int32_t>(r.text.size());
    // Empty runs set nothing, so a missing weekday or month is skipped.
    if (end > at) {
      Host().SetTextSelection(box, at, end);
      if (!r.font.empty()) Host().SetTextFont(box, r.font.c_str());
      if (r.size > 0) Host().SetTextAttribute(box, kAttrSize, r.size);
    }
    at = end;
  }
  Host().SetTextSelection(box, at, at);
}

}  // namespace

void PlacePageNumber(const std::string& number) {
  for (BoxHandle box : TextBoxes()) {
    std::string text;
    if (!BoxText(box, &text)) {
      ShowMessage("Insufficient Memory Available, PageNo Can Not Be Set. Please Set it Manually.", "Message");
      continue;
    }
    // Only a box whose whole text is "pp", in any case, is replaced; "pp 1" is left as it is.
    if (!SameNoCase(text, "pp")) continue;
    ReplaceWithRuns(box, 0, static_cast<int32_t>(text.size()), {{number, "", 0}});
    WriteBoxTag(box, kScopeContent, element::kPageNumberBox, "", 0);
  }
}

void PlacePageDate(const PaperDate& paperDate) {
  LongDate date = MakeLongDate(State().dialect, paperDate);
  // Read once for all boxes. The second font and size serve the comma, the weekday takes the
  // second font at its inserted size, and the day, month and year take the first font and size.
  const std::string font = settings::Read(settings::kDateFontFontName);
  const std::string font1 = settings::Read(settings::kDateFontFontName1);
  const double size = settings::ToNumber(settings::Read(settings::kDateFontFontSize));
  const double size1 = settings::ToNumber(settings::Read(settings::kDateFontFontSize1));
  for (BoxHandle box : TextBoxes()) {
    std::string text;
    if (!BoxText(box, &text)) {
      ShowMessage("Insufficient Memory Available, Date Can Not Be Set. Please Set it Manually.", "Message");
      continue;
    }
    // "dd/mm/yyyy" is handled before "mm/yyyy" because the short form lies inside the long one.
    // Only the first match of each form in a box is replaced, and 10 is its length.
    int at = FindNoCase(text, "dd/mm/yyyy");
    if (at >= 0) {
      ReplaceWithRuns(box, at, 10,
                      {{date.weekday, font1, 0},
                       {date.day, font, size},
                       {date.month, font, size},
                       {date.comma, font1, size1},
                       {date.year, font, size}});
      // The insertion moved the offsets, so the text is read again before the short form is
      // sought.
      if (!BoxText(box, &text)) continue;
    }
    at = FindNoCase(text, "mm/yyyy");
    if (at >= 0) {
      ReplaceWithRuns(box, at, 7,
                      {{date.month, font, size}, {date.comma, font1, size1}, {date.year, font, size}});
    }
  }
}

}  // namespace folio
