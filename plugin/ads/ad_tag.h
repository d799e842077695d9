// The record on an ad box: which ad it shows and the values of the ad dummy line it came from.
#ifndef FOLIOSET_PLUGIN_ADS_AD_TAG_H_
#define FOLIOSET_PLUGIN_ADS_AD_TAG_H_

#include <cstddef>
#include <string>

#include "sdk/host_services.h"

namespace folio {

// Byte layout (zero-terminated texts), kept on the box itself under the same key as the box tag.
namespace ad_tag {
inline constexpr int32_t kSize = 322;
inline constexpr size_t kAdNameOffset = 4;
inline constexpr size_t kAdNameSize = 256;
inline constexpr size_t kField2Offset = 260;
inline constexpr size_t kField3Offset = 270;
inline constexpr size_t kField4Offset = 280;
inline constexpr size_t kFieldSize = 10;
inline constexpr size_t kElementOffset = 290;
inline constexpr size_t kElementSize = 32;
inline constexpr const char* kElement = "AD-DUMMY";
}  // namespace ad_tag

// The texts as the ad dummy file gives them, not reformatted.
struct AdTag {
  std::string adName;  // the ad picture's file name, "Missed.tif" when the box had no picture
  std::string field2, field3, field4;
  std::string element = ad_tag::kElement;
};

AdTag DecodeAdTag(const char* bytes, size_t size);
void EncodeAdTag(const AdTag& tag, char* bytes, size_t size);
// Writes / reads the record on an ad box (scope 0). False when the host keeps none.
bool WriteAdTag(BoxHandle box, const AdTag& tag);
bool ReadAdTag(BoxHandle box, AdTag* tag);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_ADS_AD_TAG_H_
