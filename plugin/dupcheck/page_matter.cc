/*
 * Gathers the front document's text boxes for the duplicate check. PageTextBoxes walks the host's
 * box list and keeps the boxes that IsTextBoxOnPage accepts. For each one it records the stored
 * id, the full text length and the text up to the last laid-out line, which TextToLastLine
 * supplies.
 */
#include "plugin/dupcheck/page_matter.h"

#include <vector>

#include "plugin/base/page_area.h"
#include "plugin/base/state.h"

namespace folio::dupcheck {

bool IsTextBoxOnPage(BoxHandle box) {
  if (Host().IsBoxGrouped(box)) return false;
  if (PageOfBox(box) == 0) return false;
  FolioBoxRecord* record = Host().GetBoxRecord(0, box, 0);
  if (record == nullptr) return false;
  // Boxes shaped as lines are dropped even when their content is text.
  bool text = record->content == kContentText && record->shape != kShapeLine;
  Host().ReleaseBoxRecord(record, 0);
  return text;
}

std::string TextToLastLine(BoxHandle box) {
  int32_t lines = Host().GetLineCount(box);
  if (lines <= 0) return std::string();
  int32_t start = 0, end = 0;
  // end is where the last line stops; when it is 0 or less there is no text to return.
  if (!Host().GetLine(box, lines - 1, &start, &end) || end <= 0) return std::string();
  std::vector<char> text(static_cast<size_t>(end) + 1, '\0');
  Host().GetText(box, 0, end, text.data(), static_cast<int32_t>(text.size()));
  return std::string(text.data(), static_cast<size_t>(end));
}

std::vector<BoxText> PageTextBoxes() {
  std::vector<BoxText> boxes;
  for (BoxHandle box = Host().FirstBox(0, 0); box != 0; box = Host().NextBox(box, 0)) {
    if (!IsTextBoxOnPage(box)) continue;
    BoxText text;
    text.boxId = Host().StoredIdOfBox(box);
    int32_t length = Host().GetTextLength(box);
    // length counts all of the box's text, so it can be larger than the size of text.
    text.length = length > 0 ? static_cast<size_t>(length) : 0;
    text.text = TextToLastLine(box);
    boxes.push_back(std::move(text));
  }
  return boxes;
}

}  // namespace folio::dupcheck
