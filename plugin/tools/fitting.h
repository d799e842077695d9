// Fitting a text box's height to its text and a picture box to its picture: the arithmetic the
// fitting modes add after the 3-point steps.
#ifndef FOLIOSET_PLUGIN_TOOLS_FITTING_H_
#define FOLIOSET_PLUGIN_TOOLS_FITTING_H_

#include <cstdint>

namespace folio::tools {

// The step by which a box grows or shrinks to its text, and the margin left after shrinking.
inline constexpr int32_t kFitStep = 3 * 65536;
inline constexpr int32_t kFitMargin = 9 * 65536;
// What crosser mode takes off the fitted height (3.7 points, as 16.16).
inline constexpr int32_t kCrosserTrim = 0x3B333;

// The headline table's t for a font size S (by its whole part): 12 -> 8; 16-18 -> 9; 26-28 -> 15;
// 34-36 -> 11; 37 -> 11.5; 38, 40, 41 -> 12; 42 -> 13. Other sizes take the value of the nearest
// listed size (the smaller one when two are as near).
double HeadlineAllowance(double fontSize);
// Height in points of a headline box of L lines in font size S: 12 + L × (0.84 × S + t − (L − 1)).
double HeadlineHeight(int32_t lines, double fontSize);

}  // namespace folio::tools

#endif  // FOLIOSET_PLUGIN_TOOLS_FITTING_H_
