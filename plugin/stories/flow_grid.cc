/*
 * Moves a click onto the page's column grid: the left edge goes to the nearest column start,
 * clamped between the first and last column, and the top is kept no higher than the top margin.
 */
#include "plugin/stories/flow_grid.h"

#include <algorithm>
#include <cmath>

#include "sdk/fixed.h"

namespace folio {

void SnapToGrid(const ColumnGrid& grid, int32_t* top, int32_t* left) {
  if (grid.columns < 1 || grid.width <= 0) return;
  const double column =
      (grid.width - grid.left - grid.right - (grid.columns - 1) * grid.gutter) / grid.columns;
  if (column <= 0) return;
  const double x = static_cast<double>(*left) / Fixed::kInch;
  const double step = column + grid.gutter;
  // Example: left margin 0.5 and step 2.2 inches; a click at x 3.0 gives round(2.5 / 2.2) = 1, so
  // left becomes 2.7 inches.
  const double k = std::clamp(std::round((x - grid.left) / step), 0.0, static_cast<double>(grid.columns - 1));
  *left = static_cast<int32_t>((grid.left + k * step) * Fixed::kInch);
  *top = std::max(*top, static_cast<int32_t>(grid.top * Fixed::kInch));
}

}  // namespace folio
