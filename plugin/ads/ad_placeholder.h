// The sizes of an ad placeholder.
#ifndef FOLIOSET_PLUGIN_ADS_AD_PLACEHOLDER_H_
#define FOLIOSET_PLUGIN_ADS_AD_PLACEHOLDER_H_

#include <cstdint>

namespace folio::ad_placeholder {

inline constexpr double kPointsPerMillimetre = 2.83466;

// A width of n columns in 16.16 points: n columns and n gutters (settings in inches), truncated.
int32_t ColumnsWidth(double columns, double columnWidthInches, double gutterInches);
// A placeholder's height or width in 16.16 points: millimetres converted, or points kept as given
// (already 16.16).
int32_t Extent(double size, bool inMillimetres);

}  // namespace folio::ad_placeholder

#endif  // FOLIOSET_PLUGIN_ADS_AD_PLACEHOLDER_H_
