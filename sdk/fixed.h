// Lengths in 16.16 fixed-point points, as the host takes them.
#ifndef FOLIOSET_SDK_FIXED_H_
#define FOLIOSET_SDK_FIXED_H_

#include <cstdint>

namespace folio {

// One point is 65536 units; one inch is 72 points. Conversions truncate toward zero.
struct Fixed {
  static constexpr int32_t kPoint = 65536;
  static constexpr int32_t kInch = 72 * 65536;  // 4718592
  static int32_t fromPoints(double points) { return static_cast<int32_t>(points * kPoint); }
  static int32_t fromInches(double inches) { return static_cast<int32_t>(inches * kInch); }
  static double toPoints(int32_t fixed) { return static_cast<double>(fixed) / kPoint; }
  static double toInches(int32_t fixed) { return static_cast<double>(fixed) / kInch; }
};

}  // namespace folio

#endif  // FOLIOSET_SDK_FIXED_H_
