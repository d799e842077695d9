/*
 * Converts an AdTag to and from the fixed byte layout in ad_tag, and stores it on a box through
 * the host's record routines under kScopeBox. Encoding zero-fills the whole buffer first, so bytes
 * that no field writes, among them bytes 0 to 3 before the name, stay zero.
 */
#include "plugin/ads/ad_tag.h"

#include <algorithm>

#include "plugin/base/box_tags.h"

namespace folio {

AdTag DecodeAdTag(const char* bytes, size_t size) {
  using namespace ad_tag;
  AdTag tag;
  tag.adName = record::Text(bytes, size, kAdNameOffset, kAdNameSize);
  tag.field2 = record::Text(bytes, size, kField2Offset, kFieldSize);
  tag.field3 = record::Text(bytes, size, kField3Offset, kFieldSize);
  tag.field4 = record::Text(bytes, size, kField4Offset, kFieldSize);
  tag.element = record::Text(bytes, size, kElementOffset, kElementSize);
  return tag;
}

void EncodeAdTag(const AdTag& tag, char* bytes, size_t size) {
  using namespace ad_tag;
  // Without the fill, bytes left over from the buffer's earlier contents would remain between and
  // after the fields.
  std::fill(bytes, bytes + size, '\0');
  record::PutText(bytes, size, kAdNameOffset, kAdNameSize, tag.adName);
  record::PutText(bytes, size, kField2Offset, kFieldSize, tag.field2);
  record::PutText(bytes, size, kField3Offset, kFieldSize, tag.field3);
  record::PutText(bytes, size, kField4Offset, kFieldSize, tag.field4);
  record::PutText(bytes, size, kElementOffset, kElementSize, tag.element);
}

bool WriteAdTag(BoxHandle box, const AdTag& tag) {
  // The write asks the host for kSize bytes (322), and the lambda fills the buffer it is given.
  return record::WriteToHost(box, kScopeBox, ad_tag::kSize,
                             [&](char* bytes, size_t size) { EncodeAdTag(tag, bytes, size); });
}

bool ReadAdTag(BoxHandle box, AdTag* tag) {
  // The size decoded is the one the host hands back, not kSize.
  return record::ReadFromHost(box, kScopeBox,
                              [&](const char* bytes, size_t size) { *tag = DecodeAdTag(bytes, size); });
}

}  // namespace folio
