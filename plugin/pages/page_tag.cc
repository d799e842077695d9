/*
 * Converts the page record between its fixed byte layout and PageTag, and moves it to and from the
 * front document through the host record calls. Every field sits at its own offset from page_tag.
 * Decoding and encoding visit the fields in the same order, so a decoded record that is encoded
 * again lands in the same slots. ReadPageTag and WritePageTag only wrap these two in callbacks
 * passed to record::ReadFromHost and record::WriteToHost.
 */
#include "plugin/pages/page_tag.h"

#include <cstring>

#include "plugin/base/box_tags.h"
#include "plugin/base/state.h"

namespace folio {

PageTag DecodePageTag(const char* bytes, size_t size) {
  using namespace page_tag;
  using namespace record;
  PageTag tag;
  // Null bytes give a default PageTag: empty texts, zero words and all fifty ad boxes zero.
  if (bytes == nullptr) return tag;
  tag.editionCode = Text(bytes, size, kEditionCodeOffset, kEditionCodeSize);
  tag.pageFileName = Text(bytes, size, kPageFileNameOffset, kPageFileNameSize);
  tag.pageNo = Text(bytes, size, kPageNoOffset, kPageNoSize);
  tag.adDummyPath = Text(bytes, size, kAdDummyPathOffset, kAdDummyPathSize);
  tag.openedAt = Text(bytes, size, kOpenedAtOffset, kOpenedAtSize);
  tag.issueDate = Text(bytes, size, kIssueDateOffset, kIssueDateSize);
  tag.chosenDate = Text(bytes, size, kChosenDateOffset, kChosenDateSize);
  tag.dateFolder = Text(bytes, size, kDateFolderOffset, kDateFolderSize);
  // The time is kept as two 32-bit words, the low one at 266 and the high one at 270; the casts
  // keep each half's bits unchanged.
  tag.adDummyTimeLow = static_cast<uint32_t>(Word(bytes, size, kAdDummyTimeOffset));
  tag.adDummyTimeHigh = static_cast<uint32_t>(Word(bytes, size, kAdDummyTimeOffset + 4));
  // Box i lies at 274 + 4*i, so box 49 is at 470 and ends at 474, where the box count begins.
  for (size_t i = 0; i < kMaxAdBoxes; ++i) tag.adBoxes[i] = Word(bytes, size, kAdBoxesOffset + 4 * i);
  tag.adBoxCount = Word(bytes, size, kAdBoxCountOffset);
  tag.flags = Word(bytes, size, kFlagsOffset);
  return tag;
}

void EncodePageTag(const PageTag& tag, char* bytes, size_t size) {
  using namespace page_tag;
  using namespace record;
  // Bytes that no field reaches, from 482 up to the given size, end up zero instead of keeping
  // whatever the buffer held.
  std::memset(bytes, 0, size);
  PutText(bytes, size, kEditionCodeOffset, kEditionCodeSize, tag.editionCode);
  PutText(bytes, size, kPageFileNameOffset, kPageFileNameSize, tag.pageFileName);
  PutText(bytes, size, kPageNoOffset, kPageNoSize, tag.pageNo);
  PutText(bytes, size, kAdDummyPathOffset, kAdDummyPathSize, tag.adDummyPath);
  PutText(bytes, size, kOpenedAtOffset, kOpenedAtSize, tag.openedAt);
  PutText(bytes, size, kIssueDateOffset, kIssueDateSize, tag.issueDate);
  PutText(bytes, size, kChosenDateOffset, kChosenDateSize, tag.chosenDate);
  PutText(bytes, size, kDateFolderOffset, kDateFolderSize, tag.dateFolder);
  PutWord(bytes, size, kAdDummyTimeOffset, static_cast<int32_t>(tag.adDummyTimeLow));
  PutWord(bytes, size, kAdDummyTimeOffset + 4, static_cast<int32_t>(tag.adDummyTimeHigh));
  for (size_t i = 0; i < kMaxAdBoxes; ++i) PutWord(bytes, size, kAdBoxesOffset + 4 * i, tag.adBoxes[i]);
  PutWord(bytes, size, kAdBoxCountOffset, tag.adBoxCount);
  PutWord(bytes, size, kFlagsOffset, tag.flags);
}

bool ReadPageTag(PageTag* tag) {
  // The tag is assigned only inside the callback, so *tag keeps its old value if the callback is
  // never invoked.
  return record::ReadFromHost(0, kScopeDocument,
                              [&](const char* bytes, size_t size) { *tag = DecodePageTag(bytes, size); });
}

bool WritePageTag(const PageTag& tag) {
  // kSize (1494) is the block size requested, well past the 482 bytes the fields reach.
  return record::WriteToHost(0, kScopeDocument, page_tag::kSize,
                             [&](char* bytes, size_t size) { EncodePageTag(tag, bytes, size); });
}

}  // namespace folio
