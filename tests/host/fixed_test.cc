/*
 * Checks that Fixed's point and inch conversions saturate rather than overflow: 1.5 points is
 * 0x18000, and 32767 points is the largest whole value kept. Anything larger or infinite becomes
 * INT32_MAX, anything as far below becomes INT32_MIN, and NaN becomes 0.
 */
#include "sdk/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace folio {
namespace {

// Numbers from scripts, settings and story files reach these conversions unchecked.
TEST(Fixed, ConversionsClampWhatLiesBeyondTheRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  const struct {
    double points;
    int32_t fixed;
  } cases[] = {
      {1.5, 0x18000}, {-1.5, -0x18000}, {32767.0, 32767 * 65536}, {40000, kMax},     {-40000, kMin},
      {1e300, kMax},  {-1e300, kMin},   {HUGE_VAL, kMax},         {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Fixed::fromPoints(c.points), c.fixed) << c.points;
  EXPECT_EQ(Fixed::fromInches(1e300), kMax);
  EXPECT_EQ(Fixed::fromInches(1), Fixed::kInch);
}

}  // namespace
}  // namespace folio
