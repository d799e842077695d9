/*
 * Holds a story's characters with one attribute set per character, one paragraph attribute set per
 * '\r' plus one, the selection, and the attributes new text takes. Edits go through replace or
 * assign, which keep these counts in step, move the selection, and take a new revision from a
 * counter shared by all stories.
 */
#include "host/text/story.h"

#include <algorithm>
#include <atomic>

namespace folio::host::text {

// The counter is atomic and starts at 0, so the first revision is 1 and no two revisions are
// equal, even across stories.
uint64_t Story::NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

void Story::touch() { revision_ = NextRevision(); }

// An empty story answers with the insertion attributes, and an offset out of range is moved to the
// first or last character.
const CharAttrs& Story::attrsAt(int32_t i) const {
  if (attrs_.empty()) return insertion_;
  if (i < 0) i = 0;
  if (i >= size()) i = size() - 1;
  return attrs_[i];
}

void Story::replace(int32_t start, int32_t end, std::string_view text) {
  start = std::clamp(start, 0, size());
  end = std::clamp(end, start, size());
  // The new text takes the attributes of the first character it replaces, or the insertion
  // attributes when nothing is removed.
  CharAttrs attrs = start < end ? attrs_[start] : insertion_;
  replace(start, end, text, attrs);
}

void Story::replace(int32_t start, int32_t end, std::string_view text, const CharAttrs& givenAttrs) {
  // A copy: the caller's attributes may be those of a character this replaces.
  const CharAttrs attrs = givenAttrs;
  start = std::clamp(start, 0, size());
  end = std::clamp(end, start, size());
  int32_t paragraph = paragraphOf(start);
  // Paragraphs whose '\r' is removed are dropped, and each added '\r' copies the attributes of the
  // paragraph the edit starts in. For example, "a\rb\rc" replaced by "x\ry" inside paragraph 2
  // erases entries 3 and 4 and inserts one copy of entry 2.
  int32_t removedBreaks = static_cast<int32_t>(std::count(chars_.begin() + start, chars_.begin() + end, '\r'));
  int32_t addedBreaks = static_cast<int32_t>(std::count(text.begin(), text.end(), '\r'));
  ParagraphAttrs kept = paragraphs_[paragraph];
  paragraphs_.erase(paragraphs_.begin() + paragraph + 1, paragraphs_.begin() + paragraph + 1 + removedBreaks);
  paragraphs_.insert(paragraphs_.begin() + paragraph + 1, addedBreaks, kept);

  chars_.replace(start, end - start, text);
  attrs_.erase(attrs_.begin() + start, attrs_.begin() + end);
  attrs_.insert(attrs_.begin() + start, text.size(), attrs);
  insertion_ = attrs;

  int32_t delta = static_cast<int32_t>(text.size()) - (end - start);
  // An offset at or after the end moves by delta, and one inside the range moves to the end of the
  // new text. For example, replacing [2,5) with "xy" gives delta −1, so 7 becomes 6 and 3 becomes
  // 4.
  auto shift = [&](int32_t& offset) {
    if (offset >= end) offset += delta;
    else if (offset > start) offset = start + static_cast<int32_t>(text.size());
  };
  shift(selectionStart);
  shift(selectionEnd);
  clampSelection();
  touch();
}

void Story::assign(std::string chars, std::vector<CharAttrs> attrs, std::vector<ParagraphAttrs> paragraphs,
                   const CharAttrs& insertion) {
  chars_ = std::move(chars);
  attrs_ = std::move(attrs);
  insertion_ = insertion;
  // Attributes are padded or cut to the number of characters, and paragraph entries to the count
  // of '\r' plus one, so added paragraphs take default attributes.
  attrs_.resize(chars_.size(), insertion_);
  paragraphs_ = std::move(paragraphs);
  paragraphs_.resize(std::count(chars_.begin(), chars_.end(), '\r') + 1);
  selectionStart = selectionEnd = 0;
  touch();
}

int32_t Story::paragraphOf(int32_t offset) const {
  offset = std::clamp(offset, 0, size());
  // Counts the '\r' characters before the offset, so a '\r' belongs to the paragraph it ends.
  return static_cast<int32_t>(std::count(chars_.begin(), chars_.begin() + offset, '\r'));
}

int32_t Story::paragraphCount() const { return static_cast<int32_t>(paragraphs_.size()); }

ParagraphAttrs& Story::paragraph(int32_t p) {
  return paragraphs_[std::clamp(p, 0, paragraphCount() - 1)];
}

const ParagraphAttrs& Story::paragraph(int32_t p) const {
  return paragraphs_[std::clamp(p, 0, paragraphCount() - 1)];
}

int32_t Story::paragraphStart(int32_t p) const {
  // Returns the offset just after the p-th '\r'. When there are fewer than p of them, it returns
  // the story's end.
  if (p <= 0) return 0;
  int32_t seen = 0;
  for (int32_t i = 0; i < size(); ++i) {
    if (chars_[i] == '\r' && ++seen == p) return i + 1;
  }
  return size();
}

int32_t Story::paragraphEnd(int32_t p) const {
  size_t from = static_cast<size_t>(paragraphStart(p));
  size_t at = chars_.find('\r', from);
  // The end includes the paragraph's '\r'. The last paragraph ends at the story's end.
  return at == std::string::npos ? size() : static_cast<int32_t>(at + 1);
}

void Story::select(int32_t start, int32_t end) {
  selectionStart = start;
  selectionEnd = end;
  clampSelection();
  // Typing at the selection takes the attributes of the character before it, or of the first
  // character when the selection starts at 0.
  if (!attrs_.empty()) insertion_ = attrs_[selectionStart > 0 ? selectionStart - 1 : 0];
}

const CharAttrs& Story::selectionAttrs() const {
  return selectionStart < selectionEnd ? attrsAt(selectionStart) : insertion_;
}

void Story::clampSelection() {
  selectionStart = std::clamp(selectionStart, 0, size());
  selectionEnd = std::clamp(selectionEnd, selectionStart, size());
}

}  // namespace folio::host::text
