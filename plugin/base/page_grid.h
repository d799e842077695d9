// The page's column grid (from its page row: size, margins, columns, gutter): the area inside the
// margins, the width of a column and where the columns start. A flow starts a story on a column and
// keeps it inside the margins; a page open compares the grid with the workstation's settings.
#ifndef FOLIOSET_PLUGIN_BASE_PAGE_GRID_H_
#define FOLIOSET_PLUGIN_BASE_PAGE_GRID_H_

#include <cstdint>
#include <vector>

namespace folio {

// Bounds in 16.16 points.
struct Rect {
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
};

struct ColumnGrid {
  double left = 0, right = 0, top = 0, width = 0, gutter = 0;  // inches
  int32_t columns = 0;
  double bottom = 0, height = 0;  // inches; height 0: not known
};

// The grid of the page opened last.
ColumnGrid OpenPageGrid();

// The width of one column (inches); 0 when the grid has no columns or no room for them.
double ColumnWidth(const ColumnGrid& grid);

// The left edges of the columns (16.16 points); none when the grid has no columns.
std::vector<int32_t> ColumnStarts(const ColumnGrid& grid);

// The area inside the margins (16.16 points, page coordinates); the page itself where the grid does
// not know the page's size.
Rect LiveArea(const ColumnGrid& grid, int32_t pageWidth, int32_t pageHeight);

// Gives the front document the page's grid, which the host snaps to and shows as the page's guides.
// A grid its row does not give whole (no columns, no room for them) leaves the host's as it is.
void GiveHostPageGrid(const ColumnGrid& grid);

// The click (16.16 points) moved to the left edge of the nearest column and down to the top margin.
// A grid without columns or without room for them leaves the click as it is.
void SnapToGrid(const ColumnGrid& grid, int32_t* top, int32_t* left);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_BASE_PAGE_GRID_H_
