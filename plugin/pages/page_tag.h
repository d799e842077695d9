// The page record (PageTag): the plug-in data a page document carries under FOLIO_DATA_KEY at
// document scope. Page opening writes its identity and dates; the ad flow writes what it placed.
#ifndef FOLIOSET_PLUGIN_PAGES_PAGE_TAG_H_
#define FOLIOSET_PLUGIN_PAGES_PAGE_TAG_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace folio {

// Byte layout of the record (texts zero-terminated).
namespace page_tag {
inline constexpr int32_t kSize = 1494;
inline constexpr size_t kEditionCodeOffset = 0, kEditionCodeSize = 5;
inline constexpr size_t kPageFileNameOffset = 5, kPageFileNameSize = 50;
inline constexpr size_t kPageNoOffset = 55, kPageNoSize = 5;
inline constexpr size_t kAdDummyPathOffset = 60, kAdDummyPathSize = 100;
inline constexpr size_t kOpenedAtOffset = 160, kOpenedAtSize = 25;
inline constexpr size_t kIssueDateOffset = 185, kIssueDateSize = 20;
inline constexpr size_t kChosenDateOffset = 205, kChosenDateSize = 20;
inline constexpr size_t kDateFolderOffset = 225, kDateFolderSize = 41;
inline constexpr size_t kAdDummyTimeOffset = 266;  // two 32-bit halves, low first
inline constexpr size_t kAdBoxesOffset = 274;
inline constexpr size_t kMaxAdBoxes = 50;
inline constexpr size_t kAdBoxCountOffset = 474;
inline constexpr size_t kFlagsOffset = 478;
}  // namespace page_tag

struct PageTag {
  std::string editionCode;
  std::string pageFileName;
  std::string pageNo;
  std::string adDummyPath;
  std::string openedAt;
  std::string issueDate;
  std::string chosenDate;
  std::string dateFolder;
  uint32_t adDummyTimeLow = 0;
  uint32_t adDummyTimeHigh = 0;
  std::array<int32_t, page_tag::kMaxAdBoxes> adBoxes{};
  int32_t adBoxCount = 0;
  int32_t flags = 0;
};

// Decodes / encodes the record's bytes. Texts are cut to leave room for their terminating zero;
// encoding clears the whole block first, so the unused tail stays zero.
PageTag DecodePageTag(const char* bytes, size_t size);
void EncodePageTag(const PageTag& tag, char* bytes, size_t size);

// The front document's record (read and released at once). False when no document is open or it
// carries none.
bool ReadPageTag(PageTag* tag);
// Stores the record on the front document. False when the host has no memory or no document.
bool WritePageTag(const PageTag& tag);

}  // namespace folio

#endif  // FOLIOSET_PLUGIN_PAGES_PAGE_TAG_H_
