// A box and its records as the transcript shows them (`dump boxes`, `dump text`) and the serve
// protocol's box model repeats them.
#ifndef FOLIOSET_HOST_SESSION_BOX_TEXT_H_
#define FOLIOSET_HOST_SESSION_BOX_TEXT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "host/model/document.h"

namespace folio::host {

// A 16.16 length in points, rounded to three decimals, trailing zeros dropped ("5.76", "72").
std::string Points(int32_t fixed);
// A colour's quoted name, or its id when the document has no such colour.
std::string ColourName(const Document& d, int32_t id);
// What the layout tools change on a box, beyond its bounds: columns and gutter, frame or line width,
// colours and shades, insets, runaround.
std::string Looks(const Document& d, const Box& b);
// The element name of a box's plug-in record (content first, then the box), or "".
std::string Element(const Box& b);
// The story code of a story box's plug-in record, or "".
std::string StoryCode(const Box& b);
// The printable texts of a plug-in record: every run of two or more printable characters that
// starts at a zero byte boundary, with its offset.
std::vector<std::pair<size_t, std::string>> RecordTextList(const std::vector<char>& bytes);
std::string RecordTexts(const std::vector<char>& bytes);
std::string RecordTexts(const std::vector<std::pair<size_t, std::string>>& list);
// A story's characters with the style bits of each (bold, italic, underline), two bytes a character.
std::string StyledText(const text::Story& story);
std::string FourCC(uint32_t key);
// "group", "line", "text", "picture" or "empty".
std::string BoxKind(const Box& b);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_BOX_TEXT_H_
