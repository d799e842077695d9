/*
 * Reads and writes the plug-in's fixed-layout box record through the host's plug-in data handles.
 * ReadFromHost and WriteToHost end data access and dispose the handle. The field readers and
 * writers clamp each field to the buffer, so a short record decodes to empty text and zero words.
 * DecodeBoxTag and EncodeBoxTag place BoxTag's fields at the box_tag offsets. The search helpers
 * walk the front document for a story's body box, and CollectBoxes with RegroupFlat flatten nested
 * groups.
 */
#include "plugin/base/box_tags.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "plugin/base/state.h"

namespace folio {

namespace {

// Access is ended even when no handle came back; only an existing handle is disposed.
void Release(FolioHandle handle) {
  Host().EndPluginDataAccess();
  if (handle != nullptr) Host().DisposeHandle(handle);
}

// Walks every box of the front document in host order, calling visit until it answers true.
template <typename Visit>
BoxHandle WalkBoxes(Visit visit) {
  for (BoxHandle box = Host().FirstBox(1, 1); box != 0; box = Host().NextBox(box, 1)) {
    if (visit(box)) return box;
  }
  return 0;
}

bool IsStoryBody(const BoxTag& tag, const std::string& storyCode) {
  return SameName(tag.element, element::kBodyText) && SameName(tag.storyCode, storyCode);
}

}  // namespace

namespace record {

// Returns false without calling decode when the box has no record in that scope; a negative handle
// size reaches decode as 0.
bool ReadFromHost(BoxHandle owner, int32_t scope, const std::function<void(const char*, size_t)>& decode) {
  FolioHandle handle = Host().GetPluginData(owner, scope, FOLIO_DATA_KEY);
  if (handle == nullptr) {
    Host().EndPluginDataAccess();
    return false;
  }
  int32_t size = Host().GetHandleSize(handle);
  decode(*handle, size > 0 ? static_cast<size_t>(size) : 0);
  Release(handle);
  return true;
}

bool WriteToHost(BoxHandle owner, int32_t scope, int32_t size,
                 const std::function<void(char*, size_t)>& encode) {
  // Fails when the handle cannot be allocated or the host refuses the data; the handle is released
  // in both cases.
  FolioHandle handle = Host().NewHandle(size);
  if (handle == nullptr) return false;
  encode(*handle, static_cast<size_t>(size));
  bool stored = Host().SetPluginData(owner, scope, FOLIO_DATA_KEY, handle) != 0;
  Release(handle);
  return stored;
}

// Stops at the first zero or at the record's end. For example, size 10, offset 8 and fieldSize 4
// read at most 2 bytes, and an offset at or past size gives empty text.
std::string Text(const char* bytes, size_t size, size_t offset, size_t fieldSize) {
  if (offset >= size) return std::string();
  size_t end = std::min(size, offset + fieldSize);
  const char* start = bytes + offset;
  const void* zero = std::memchr(start, '\0', end - offset);
  return std::string(start, zero ? static_cast<const char*>(zero) - start : end - offset);
}

// A word not wholly inside the record reads as 0: with size 10, offset 8 would need bytes 8 to 11.
int32_t Word(const char* bytes, size_t size, size_t offset) {
  int32_t value = 0;
  if (offset + sizeof value <= size) std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// Keeps at most fieldSize-1 characters plus a terminating zero, so a 40-byte field holds 39; a
// field reaching past the buffer is left untouched.
void PutText(char* bytes, size_t size, size_t offset, size_t fieldSize, const std::string& text) {
  if (offset + fieldSize > size) return;
  size_t n = std::min(text.size(), fieldSize - 1);
  std::memcpy(bytes + offset, text.data(), n);
  bytes[offset + n] = '\0';
}

void PutWord(char* bytes, size_t size, size_t offset, int32_t value) {
  if (offset + sizeof value <= size) std::memcpy(bytes + offset, &value, sizeof value);
}

}  // namespace record

// Names of different lengths never match; equal lengths compare without regard to case.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

BoxTag DecodeBoxTag(const char* bytes, size_t size) {
  using namespace box_tag;
  using namespace record;
  BoxTag tag;
  if (bytes == nullptr) return tag;
  tag.version = Word(bytes, size, kVersionOffset);
  tag.element = Text(bytes, size, kElementOffset, kElementSize);
  tag.storyCode = Text(bytes, size, kStoryCodeOffset, kStoryCodeSize);
  tag.storyLabel = Text(bytes, size, kStoryLabelOffset, kStoryLabelSize);
  tag.shoulderDown = Word(bytes, size, kShoulderDownOffset);
  tag.note = Text(bytes, size, kNoteOffset, kNoteSize);
  return tag;
}

void EncodeBoxTag(const BoxTag& tag, char* bytes, size_t size) {
  using namespace box_tag;
  using namespace record;
  // Zeroing first leaves the gaps between fields and the bytes after each terminator at 0.
  std::memset(bytes, 0, size);
  PutWord(bytes, size, kVersionOffset, tag.version);
  PutText(bytes, size, kElementOffset, kElementSize, tag.element);
  PutText(bytes, size, kStoryCodeOffset, kStoryCodeSize, tag.storyCode);
  PutText(bytes, size, kStoryLabelOffset, kStoryLabelSize, tag.storyLabel);
  PutWord(bytes, size, kShoulderDownOffset, tag.shoulderDown);
  PutText(bytes, size, kNoteOffset, kNoteSize, tag.note);
}

// Unlike ReadBoxTagValues, this leaves data access open and the handle with the caller.
FolioHandle ReadBoxTag(BoxHandle box, int32_t scope) {
  return Host().GetPluginData(box, scope, FOLIO_DATA_KEY);
}

bool ReadBoxTagValues(BoxHandle box, int32_t scope, BoxTag* tag) {
  return record::ReadFromHost(box, scope,
                              [&](const char* bytes, size_t size) { *tag = DecodeBoxTag(bytes, size); });
}

bool ReadAnyBoxTag(BoxHandle box, BoxTag* tag) {
  // The content-scope record wins; the box scope is read only when content has none.
  return ReadBoxTagValues(box, kScopeContent, tag) || ReadBoxTagValues(box, kScopeBox, tag);
}

bool WriteBoxTagValues(BoxHandle box, int32_t scope, const BoxTag& tag) {
  return record::WriteToHost(box, scope, box_tag::kSize,
                             [&](char* bytes, size_t size) { EncodeBoxTag(tag, bytes, size); });
}

bool WriteBoxTag(BoxHandle box, int32_t scope, const std::string& elementName, const std::string& storyCode,
                 int32_t version) {
  BoxTag tag;
  tag.element = elementName;
  tag.storyCode = storyCode;
  tag.version = version;
  return WriteBoxTagValues(box, scope, tag);
}

BoxHandle StoryBodyBox(const std::string& storyCode) {
  return WalkBoxes([&](BoxHandle box) {
    BoxTag tag;
    return ReadBoxTagValues(box, kScopeContent, &tag) && IsStoryBody(tag, storyCode);
  });
}

int32_t FindStoryBody(const std::string& storyCode) {
  BoxHandle found = StoryBodyBox(storyCode);
  if (found == 0) return 0;
  Host().SelectBox(found);
  Host().SetToolMode(0);
  return 1;
}

// Answers 1 when a body box of the same story and version stands on a page other than the given
// box's page. Boxes on that same page are skipped before their record is read.
int32_t StoryOnOtherPage(const std::string& storyCode, int32_t version, BoxHandle box) {
  int16_t ownPage = 0;
  Host().GetBoxPage(box, 1, &ownPage);
  BoxHandle found = WalkBoxes([&](BoxHandle candidate) {
    int16_t page = 0;
    Host().GetBoxPage(candidate, 1, &page);
    if (page == ownPage) return false;
    BoxTag tag;
    return ReadBoxTagValues(candidate, kScopeContent, &tag) && IsStoryBody(tag, storyCode) &&
           tag.version == version;
  });
  return found != 0 ? 1 : 0;
}

bool IsMatterBoxSelected() {
  Host().SetToolMode(0);
  BoxHandle box = Host().GetCurrentBox();
  // Only an ungrouped box outside any text chain counts, and only when its content record names
  // body text.
  if (box == 0 || Host().IsBoxGrouped(box) || Host().GetTextChain(box) != 0) return false;
  BoxTag tag;
  return ReadBoxTagValues(box, kScopeContent, &tag) && SameName(tag.element, element::kBodyText);
}

// Dissolves every group it meets and recurses into the members. Boxes past capacity are still
// ungrouped but not collected.
void CollectBoxes(BoxHandle box, std::vector<BoxHandle>* boxes, size_t capacity) {
  if (box == 0) return;
  if (!Host().IsBoxGrouped(box)) {
    if (boxes->size() < capacity) boxes->push_back(box);
    return;
  }
  // The first call only counts members; a count of 0 or less leaves the list empty.
  int32_t count = Host().GetGroupMembers(box, nullptr, 0);
  std::vector<BoxHandle> members(static_cast<size_t>(count > 0 ? count : 0));
  if (!members.empty()) Host().GetGroupMembers(box, members.data(), count);
  Host().DissolveGroup(box);
  for (BoxHandle member : members) CollectBoxes(member, boxes, capacity);
}

void RegroupFlat(BoxHandle box) {
  if (box == 0) return;
  std::vector<BoxHandle> leaves;
  CollectBoxes(box, &leaves, kRegroupCapacity);
  // A single leaf is selected, two or more become one flat group, and none leaves the page as it
  // is.
  if (leaves.size() == 1) {
    Host().SelectBox(leaves.front());
  } else if (leaves.size() >= 2) {
    Host().GroupBoxes(leaves.data(), static_cast<int32_t>(leaves.size()));
  }
}

}  // namespace folio
