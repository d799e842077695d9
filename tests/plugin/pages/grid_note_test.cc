// The note at a page open when the page's columns are not the workstation's "Column Width" and
// "Gutter Width": both values named, nothing said when they agree.
#include "plugin/pages/grid_note.h"

#include <gtest/gtest.h>

#include "plugin/base/page_grid.h"

namespace folio {
namespace {

TEST(GridNoteTest, NamesBothGridsWhenTheyDiffer) {
  // The demo page: 13 in, 0.5 in margins, 8 columns, 0.141 in gutters.
  const double page = ColumnWidth({0.5, 0.5, 0.75, 13.0, 0.141, 8, 0.5, 21.5});
  EXPECT_NEAR(page, 1.376625, 1e-9);
  static const struct {
    double column, gutter;
    const char* note;  // empty: nothing said
  } kCases[] = {
      {1.3766, 0.141, ""},  // the settings round the page's column: the same grid
      {1.673, 0.141,
       "This page's columns are 1.3766 in wide with a gutter of 0.141 in; this workstation's settings give "
       "\"Column Width\" 1.673 in and \"Gutter Width\" 0.141 in. Change Column makes its widths from the "
       "settings, so they will not match this page's columns."},
      {1.3766, 0.125,
       "This page's columns are 1.3766 in wide with a gutter of 0.141 in; this workstation's settings give "
       "\"Column Width\" 1.3766 in and \"Gutter Width\" 0.125 in. Change Column makes its widths from the "
       "settings, so they will not match this page's columns."},
  };
  for (const auto& c : kCases) EXPECT_EQ(GridDifference(page, 0.141, c.column, c.gutter), c.note) << c.column;
  // A page without a known grid says nothing.
  EXPECT_EQ(GridDifference(ColumnWidth({}), 0, 1.673, 0.141), "");
}

}  // namespace
}  // namespace folio
