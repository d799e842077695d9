/*
 * Turns the opened page's column grid, kept in inches in State().opened, into host point values.
 * It derives the column width, each column's start, the live area and the grid handed to the host,
 * and snaps a position to a column. Every function except LiveArea starts from ColumnWidth, and a
 * grid without a positive column width gives no starts, leaves the host grid unset or leaves the
 * position unmoved.
 */
#include "plugin/base/page_grid.h"

#include <algorithm>
#include <cmath>

#include "plugin/base/state.h"
#include "sdk/fixed.h"

namespace folio {

namespace {
// Scales inches by Fixed::kInch and truncates toward zero.
int32_t Points(double inches) { return static_cast<int32_t>(inches * Fixed::kInch); }
}  // namespace

ColumnGrid OpenPageGrid() {
  const PageOpen& o = State().opened;
  return {o.gridLeft,   o.gridRight,   o.gridTop,    o.gridWidth,
          o.gridGutter, o.gridColumns, o.gridBottom, o.gridHeight};
}

double ColumnWidth(const ColumnGrid& grid) {
  if (grid.columns < 1 || grid.width <= 0) return 0;
  // Example: width 10, margins 0.5 and 0.5, 4 columns, gutter 0.2 gives (10 - 1 - 0.6) / 4 = 2.1
  // inches.
  const double column =
      (grid.width - grid.left - grid.right - (grid.columns - 1) * grid.gutter) / grid.columns;
  return column > 0 ? column : 0;
}

std::vector<int32_t> ColumnStarts(const ColumnGrid& grid) {
  std::vector<int32_t> starts;
  const double column = ColumnWidth(grid);
  if (column <= 0) return starts;
  // In that example the columns start at 0.5, 2.8, 5.1 and 7.4 inches.
  for (int32_t k = 0; k < grid.columns; ++k) starts.push_back(Points(grid.left + k * (column + grid.gutter)));
  return starts;
}

Rect LiveArea(const ColumnGrid& grid, int32_t pageWidth, int32_t pageHeight) {
  Rect page{0, 0, pageHeight, pageWidth};
  // The whole page is the fallback both for a grid without a size and for margins that leave no
  // area.
  if (grid.width <= 0 || grid.height <= 0) return page;
  Rect live{Points(grid.top), Points(grid.left), Points(grid.height - grid.bottom),
            Points(grid.width - grid.right)};
  if (live.width() <= 0 || live.height() <= 0) return page;
  return live;
}

void GiveHostPageGrid(const ColumnGrid& grid) {
  if (ColumnWidth(grid) <= 0) return;
  Host().SetPageGrid(Points(grid.top), Points(grid.left), Points(grid.bottom), Points(grid.right), grid.columns,
                     Points(grid.gutter));
}

void SnapToGrid(const ColumnGrid& grid, int32_t* top, int32_t* left) {
  const double column = ColumnWidth(grid);
  if (column <= 0) return;
  const double x = static_cast<double>(*left) / Fixed::kInch;
  const double step = column + grid.gutter;
  // The offset is rounded to the nearest column step and clamped to the grid's columns. For
  // example, x = 3.0 gives (3.0 - 0.5) / 2.3 ≈ 1.09, so k = 1 and left becomes 2.8 inches. The top
  // is only pushed down to the top margin, never moved up.
  const double k = std::clamp(std::round((x - grid.left) / step), 0.0, static_cast<double>(grid.columns - 1));
  *left = Points(grid.left + k * step);
  *top = std::max(*top, Points(grid.top));
}

}  // namespace folio
