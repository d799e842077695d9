// Code page 1252 to and from UTF-8, one 8-bit character at a time. Text stays 8-bit in the host; this
// conversion happens only where text meets the shaping library.
#ifndef FOLIOSET_HOST_TEXT_CP1252_H_
#define FOLIOSET_HOST_TEXT_CP1252_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folio::host::text {

// The code point shown for an 8-bit character. Control characters other than tab show as a blank;
// 0x0B (soft return) is a line separator; bytes the code page leaves undefined map to C1 controls.
char32_t Cp1252ToCodePoint(unsigned char c);

// The code point shown for an 8-bit character set in a dingbat font (the newsroom's bullets: "n" is
// a black square). Bytes the font leaves empty show as in code page 1252.
char32_t DingbatToCodePoint(unsigned char c);

// UTF-8 text of a run of 8-bit characters with the index mapping both ways:
// utf8Offset[i] is where character i starts (size n + 1), charAt[b] the character holding byte b
// (size utf8.size() + 1).
struct Utf8Text {
  std::string utf8;
  std::vector<int32_t> utf8Offset;
  std::vector<int32_t> charAt;
};
// dingbat(i), when given, says that character i is set in a dingbat font.
Utf8Text ToUtf8(std::string_view cp1252, const std::function<bool(size_t)>& dingbat = nullptr);

}  // namespace folio::host::text

#endif  // FOLIOSET_HOST_TEXT_CP1252_H_
