// Lengths in 16.16 fixed-point points, as the host takes them.
#ifndef FOLIOSET_SDK_FIXED_H_
#define FOLIOSET_SDK_FIXED_H_

#include <cstdint>
#include <limits>

namespace folio {

// One point is 65536 units; one inch is 72 points. Conversions truncate toward zero. Values beyond
// the range (about +-32767 points) are clamped to its ends and NaN becomes 0: scripts, settings and
// story files feed these conversions, and a float beyond an integer's range is no integer at all.
struct Fixed {
  static constexpr int32_t kPoint = 65536;
  static constexpr int32_t kInch = 72 * 65536;  // 4718592
  static int32_t fromUnits(double units) {
    if (!(units == units)) return 0;
    if (units >= static_cast<double>(std::numeric_limits<int32_t>::max()))
      return std::numeric_limits<int32_t>::max();
    if (units <= static_cast<double>(std::numeric_limits<int32_t>::min()))
      return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(units);
  }
  static int32_t fromPoints(double points) { return fromUnits(points * kPoint); }
  static int32_t fromInches(double inches) { return fromUnits(inches * kInch); }
  static double toPoints(int32_t fixed) { return static_cast<double>(fixed) / kPoint; }
  static double toInches(int32_t fixed) { return static_cast<double>(fixed) / kInch; }
};

}  // namespace folio

#endif  // FOLIOSET_SDK_FIXED_H_
