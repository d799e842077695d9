/*
 * Compares the open page's column width and gutter with the workstation settings. When they differ
 * by more than a thousandth of an inch, it tells the page maker, once per page opened in a row.
 */
#include "plugin/pages/grid_note.h"

#include <cmath>
#include <cstdio>

#include "plugin/base/message_box.h"
#include "plugin/base/page_grid.h"
#include "plugin/base/state.h"

namespace folio {

namespace {

constexpr double kSame = 0.001;  // inches

std::string Inches(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string s = text;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // Trailing zeros and then a bare point are removed: 2.5 gives "2.5 in" and 3.0 gives "3 in".
  if (s.back() == '.') s.pop_back();
  return s + " in";
}

}  // namespace

std::string GridDifference(double pageColumn, double pageGutter, double settingsColumn,
                           double settingsGutter) {
  // A page without a positive column width gets no note.
  if (pageColumn <= 0) return "";
  if (std::fabs(pageColumn - settingsColumn) <= kSame && std::fabs(pageGutter - settingsGutter) <= kSame)
    return "";
  return "This page's columns are " + Inches(pageColumn) + " wide with a gutter of " + Inches(pageGutter) +
         "; this workstation's settings give \"Column Width\" " + Inches(settingsColumn) +
         " and \"Gutter Width\" " + Inches(settingsGutter) +
         ". Change Column makes its widths from the settings, so they will not match " +
         "this page's columns.";
}

void TellGridDifference(const std::string& page) {
  std::string& told = State().opened.gridToldFor;
  if (told == page) return;
  const ColumnGrid grid = OpenPageGrid();
  const StartupSettings& s = State().startup;
  const std::string note = GridDifference(ColumnWidth(grid), grid.gutter, s.columnWidth, s.gutterWidth);
  // The page is remembered only when a note is shown. A page that agrees clears it, so reopening
  // the earlier page after such a page tells again.
  told = note.empty() ? "" : page;
  if (!note.empty()) ShowInformation(note.c_str(), "Column Width");
}

}  // namespace folio
