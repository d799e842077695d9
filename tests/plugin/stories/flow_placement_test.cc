// Where a flowed story may stand, on the demo's broadsheet grid (13 x 21.5 in, margins 0.5 / 0.75 top,
// 8 columns, gutter 0.141 in) with its folio line: dropped at the page's corners and edges, over a
// story already there, and too large for any free place.
#include "plugin/stories/flow_placement.h"

#include <gtest/gtest.h>

#include "plugin/base/page_grid.h"
#include "sdk/fixed.h"

namespace folio {
namespace {

int32_t Pt(double points) { return static_cast<int32_t>(points * Fixed::kPoint); }
Rect R(double top, double left, double bottom, double right) {
  return {Pt(top), Pt(left), Pt(bottom), Pt(right)};
}

const ColumnGrid kDemo{0.5, 0.5, 0.75, 13.0, 0.141, 8, 0.5, 21.5};
constexpr double kColumn = 99.117, kStep = kColumn + 10.152;  // points

TEST(FlowPlacementTest, GridOfTheDemoPage) {
  const std::vector<int32_t> starts = ColumnStarts(kDemo);
  ASSERT_EQ(starts.size(), 8u);
  EXPECT_NEAR(starts[0], Pt(36), 2);
  EXPECT_NEAR(starts[2], Pt(36 + 2 * kStep), Pt(0.01));
  const Rect live = LiveArea(kDemo, Pt(936), Pt(1548));
  EXPECT_EQ(live.top, Pt(54));
  EXPECT_EQ(live.bottom, Pt(1512));
  EXPECT_EQ(live.right, Pt(900));
  // Without the page's size the page itself is the limit.
  EXPECT_EQ(LiveArea({}, Pt(936), Pt(1548)).bottom, Pt(1548));
}

TEST(FlowPlacementTest, MovesToTheNearestFreePlaceOrRefuses) {
  const Rect live = LiveArea(kDemo, Pt(936), Pt(1548));
  const std::vector<int32_t> starts = ColumnStarts(kDemo);
  const std::vector<Rect> folio = {R(40, 36, 56, 96), R(40, 760, 56, 900), R(60, 36, 60, 900)};
  const Rect standing = R(400, 36 + 2 * kStep, 700, 36 + 4 * kStep - 10.152);  // a 2-column story
  // A story: its body (the anchor) `width` points wide from `left`, the whole flow `story`.
  static const struct {
    const char* what;
    Rect story;
    double anchor;
    bool withStanding;
    bool fits;
    double top, left;  // where the story's top left ends up
    int blocker;       // what it covers where dropped
  } kCases[] = {
      {"top left corner, picture over the folio line", R(-20, 0, 300, 208), 0, false, true, 66.152, 36, 0},
      {"top right corner: pulled in to the last columns that hold it", R(80, 700, 380, 908), 700, false, true,
       80, 36 + 6 * kStep, -1},
      {"foot: lifted to end on the bottom margin", R(1300, 40, 1836, 248), 40, false, true, 976, 36, -1},
      {"bottom right corner", R(1500, 930, 1700, 1029), 930, false, true, 1312, 36 + 7 * kStep, -1},
      {"left picture reaching off the page: moved right until it fits, the body on a column",
       R(300, -180, 600, 210), 30, false, true, 300, 36 + 2 * kStep - 210, -1},
      {"dropped just over a story: beside it, to the nearest side",
       R(380, 36 + 2 * kStep, 480, 36 + 3 * kStep), 36 + 2 * kStep, true, true, 289.848, 36 + 2 * kStep, 3},
      {"wider than the page", R(100, 36, 300, 1000), 36, false, false, 0, 0, -1},
      {"taller than the page", R(100, 36, 1700, 200), 36, false, false, 0, 0, -1},
  };
  for (const auto& c : kCases) {
    PlacementQuery q;
    q.live = live;
    q.columnStarts = starts;
    q.story = c.story;
    q.anchorLeft = Pt(c.anchor);
    q.obstacles = folio;
    if (c.withStanding) q.obstacles.push_back(standing);
    q.gap = Fixed::fromInches(kDemo.gutter);
    const Placement p = FindPlacement(q);
    ASSERT_EQ(p.fits, c.fits) << c.what;
    EXPECT_EQ(p.blocker, c.blocker) << c.what;
    if (!p.fits) continue;
    const Rect moved{c.story.top + p.dy, c.story.left + p.dx, c.story.bottom + p.dy, c.story.right + p.dx};
    EXPECT_NEAR(moved.top, Pt(c.top), Pt(0.01)) << c.what;
    EXPECT_NEAR(moved.left, Pt(c.left), Pt(0.01)) << c.what;
    // Inside the margins, over nothing.
    EXPECT_GE(moved.top, live.top) << c.what;
    EXPECT_LE(moved.bottom, live.bottom) << c.what;
    EXPECT_GE(moved.left, live.left - Pt(0.5)) << c.what;
    EXPECT_LE(moved.right, live.right + Pt(0.5)) << c.what;
    for (const Rect& o : q.obstacles) EXPECT_FALSE(Overlaps(moved, o)) << c.what;
  }
}

TEST(FlowPlacementTest, ARuleStandsInTheWay) {
  EXPECT_TRUE(Overlaps(R(50, 36, 100, 200), R(60, 36, 60, 900)));
  EXPECT_FALSE(Overlaps(R(61, 36, 100, 200), R(60, 36, 60, 900)));
  // Boxes that only touch share no area.
  EXPECT_FALSE(Overlaps(R(0, 0, 10, 10), R(10, 0, 20, 10)));
}

}  // namespace
}  // namespace folio
