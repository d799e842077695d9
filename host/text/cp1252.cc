#include "host/text/cp1252.h"

namespace folio::host::text {

char32_t Cp1252ToCodePoint(unsigned char c) {
  static const char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  if (c == '\t') return c;
  if (c == 0x0B) return 0x2028;
  if (c < 0x20 || c == 0x7F) return 0x20;
  if (c >= 0x80 && c < 0xA0) return kHigh[c - 0x80];
  return c;
}

Utf8Text ToUtf8(std::string_view text) {
  Utf8Text out;
  out.utf8.reserve(text.size() + 8);
  out.utf8Offset.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    out.utf8Offset.push_back(static_cast<int32_t>(out.utf8.size()));
    char32_t cp = Cp1252ToCodePoint(static_cast<unsigned char>(text[i]));
    if (cp < 0x80) {
      out.utf8 += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out.utf8 += static_cast<char>(0xC0 | (cp >> 6));
      out.utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out.utf8 += static_cast<char>(0xE0 | (cp >> 12));
      out.utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out.utf8 += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  out.utf8Offset.push_back(static_cast<int32_t>(out.utf8.size()));
  out.charAt.resize(out.utf8.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    for (int32_t b = out.utf8Offset[i]; b < out.utf8Offset[i + 1]; ++b) out.charAt[b] = static_cast<int32_t>(i);
  }
  out.charAt[out.utf8.size()] = static_cast<int32_t>(text.size());
  return out;
}

}  // namespace folio::host::text
