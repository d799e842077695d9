/*
 * Converts between code page 1252 and UTF-8 with one table for 0x80..0x9F; every other byte is the
 * Unicode point of the same number, so both directions consult the table only for that range.
 */
#include "web/server/desk/code_page.h"

namespace folio::desk {

namespace {

// 0x80..0x9F of code page 1252; 0 where the code page has no character.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void Append(std::string* out, char32_t c) {
  // Every point the table or U+FFFD gives is below 0x10000, so three bytes suffice: byte 0x80
  // becomes U+20AC, written E2 82 AC.
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string ToUtf8(std::string_view cp1252) {
  std::string out;
  for (unsigned char c : cp1252) {
    char32_t point = c;
    if (c >= 0x80 && c < 0xA0) point = kHigh[c - 0x80] != 0 ? kHigh[c - 0x80] : 0xFFFD;
    Append(&out, point);
  }
  return out;
}

bool FromUtf8(std::string_view utf8, std::string* cp1252, std::string* bad) {
  cp1252->clear();
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the length: 110xxxxx two, 1110xxxx three, 11110xxx four; a
    // stray continuation byte gives 0.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) return *bad = "(not UTF-8)", false;
    // 0x7F >> length keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return *bad = "(not UTF-8)", false;
      point = (point << 6) | (next & 0x3F);
    }
    int byte = -1;
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) byte = static_cast<int>(point);
    for (int k = 0; byte < 0 && k < 32; ++k)
      if (kHigh[k] == point) byte = 0x80 + k;
    // U+0080..U+009F and points in neither range end here; *cp1252 keeps what was converted
    // before.
    if (byte < 0) return *bad = std::string(utf8.substr(i, length)), false;
    *cp1252 += static_cast<char>(byte);
    i += length;
  }
  return true;
}

}  // namespace folio::desk
