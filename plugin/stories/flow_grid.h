// Where a click lays a story out: the page's column grid (from the page row: margins, columns,
// gutter), so that a story starts at a column's left edge, and never above the top margin.
#ifndef FOLIOSET_PLUGIN_STORIES_FLOW_GRID_H_
#define FOLIOSET_PLUGIN_STORIES_FLOW_GRID_H_

#include <cstdint>

namespace folio {

struct ColumnGrid {
  double left = 0, right = 0, top = 0, width = 0, gutter = 0;  // inches
  int32_t columns = 0;
};

// The click (16.16 points) moved to the left edge of the nearest column and down to the top margin.
// A grid without columns or without room for them leaves the click as it is.
void SnapToGrid(const ColumnGrid& grid, int32_t* top, int32_t* left);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_FLOW_GRID_H_
