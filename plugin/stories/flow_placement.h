// Where a flowed story may stand on its page: inside the margins, its body on a column start of the
// page's grid, over nothing that stands there already. Pure arithmetic on bounds (16.16 points), so
// that every case is a row in a table.
#ifndef FOLIOSET_PLUGIN_STORIES_FLOW_PLACEMENT_H_
#define FOLIOSET_PLUGIN_STORIES_FLOW_PLACEMENT_H_

#include <cstdint>
#include <vector>

#include "plugin/base/page_grid.h"

namespace folio {

// True when the two share some area (edges that only touch do not count).
bool Overlaps(const Rect& a, const Rect& b);

struct PlacementQuery {
  Rect live;                          // inside the page's margins
  std::vector<int32_t> columnStarts;  // left edges of the page's columns; empty: none known
  Rect story;                         // all boxes of the flow as laid out at the drop
  int32_t anchorLeft = 0;             // the body's left edge: the one that goes on a column start
  std::vector<Rect> obstacles;        // what stands on the page already
  int32_t gap = 0;                    // kept from what the story is moved beside
};

struct Placement {
  bool fits = false;
  int32_t dx = 0, dy = 0;  // the move that puts the story there
  int blocker = -1;        // the obstacle the story covers at the drop, -1: none
};

// The place nearest to the drop where the whole story fits, or none.
Placement FindPlacement(const PlacementQuery& query);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_STORIES_FLOW_PLACEMENT_H_
