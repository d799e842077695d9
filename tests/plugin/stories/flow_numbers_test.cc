// The flow's lengths in 16.16 points: a headline spanning the body's columns, a column width.
#include <gtest/gtest.h>

#include "plugin/stories/story_flow.h"
#include "sdk/fixed.h"

namespace folio {
namespace {

TEST(FlowNumbersTest, SpansAndColumns) {
  static const struct {
    int columns;
    double width, gutter;
    int32_t expected;
  } kCases[] = {
      {5, 1.799213, 0.133858, 44975245},  // the whole body of five columns, truncated once
      {1, 1.799213, 0.133858, 8489752},   // one column: 129.543336 points
      {2, 1.3766, 0.141, 13656548},       // the demo pages' grid
  };
  for (const auto& c : kCases) EXPECT_EQ(SpanWidth(c.columns, c.width, c.gutter), c.expected) << c.columns;
  EXPECT_EQ(Fixed::fromInches(1.799213), 8489752);
  // Fourteen lines per column of ten points.
  EXPECT_EQ(14 * 10 * Fixed::kPoint, Fixed::fromPoints(140));
}

}  // namespace
}  // namespace folio
