/*
 * Converts code page 1252 text to UTF-8 one byte at a time, and maps bytes set in a dingbat font
 * to Unicode dingbats. DingbatToCodePoint falls back to Cp1252ToCodePoint for bytes it has no
 * entry for. ToUtf8 records both byte offsets and owning characters, so positions in the shaped
 * UTF-8 can be taken back to host character indices.
 */
#include "host/text/cp1252.h"

#include "newsroom/lib/code_page.h"

namespace folio::host::text {

char32_t Cp1252ToCodePoint(unsigned char c) {
  // Tab and 0x0B are tested before the control range below, which would otherwise turn them into
  // blanks.
  if (c == '\t') return c;
  if (c == 0x0B) return 0x2028;
  if (c < 0x20 || c == 0x7F) return 0x20;
  const char32_t character = newsroom::Cp1252Character(c);
  // When the newsroom table gives 0, the byte's own value is used as the code point.
  return character != 0 ? character : c;
}

char32_t DingbatToCodePoint(unsigned char c) {
  if (c == 0x20) return c;
  if (c >= 0x21 && c <= 0x7E) {
    // 0x21-0x7E: scissors, hands, pencils, crosses, stars, flowers, then squares and quotes.
    static const char16_t kLow[] = {
        0x2701, 0x2702, 0x2703, 0x2704, 0x260E, 0x2706, 0x2707, 0x2708, 0x2709, 0x261B, 0x261E, 0x270C,
        0x270D, 0x270E, 0x270F, 0x2710, 0x2711, 0x2712, 0x2713, 0x2714, 0x2715, 0x2716, 0x2717, 0x2718,
        0x2719, 0x271A, 0x271B, 0x271C, 0x271D, 0x271E, 0x271F, 0x2720, 0x2721, 0x2722, 0x2723, 0x2724,
        0x2725, 0x2726, 0x2727, 0x2605, 0x2729, 0x272A, 0x272B, 0x272C, 0x272D, 0x272E, 0x272F, 0x2730,
        0x2731, 0x2732, 0x2733, 0x2734, 0x2735, 0x2736, 0x2737, 0x2738, 0x2739, 0x273A, 0x273B, 0x273C,
        0x273D, 0x273E, 0x273F, 0x2740, 0x2741, 0x2742, 0x2743, 0x2744, 0x2745, 0x2746, 0x2747, 0x2748,
        0x2749, 0x274A, 0x274B, 0x25CF, 0x274D, 0x25A0, 0x274F, 0x2750, 0x2751, 0x2752, 0x25B2, 0x25BC,
        0x25C6, 0x2756, 0x25D7, 0x2758, 0x2759, 0x275A, 0x275B, 0x275C, 0x275D, 0x275E};
    // Holds the table to exactly one entry per byte from 0x21 to 0x7E, 94 in all.
    static_assert(sizeof kLow / sizeof kLow[0] == 0x7E - 0x21 + 1);
    return kLow[c - 0x21];
  }
  // Contiguous runs map by offset: 0xA3 gives 0x2761 + 2 = 0x2763.
  if (c >= 0xA1 && c <= 0xA7) return 0x2761 + (c - 0xA1);  // ornaments, hearts
  if (c >= 0xA8 && c <= 0xAB) {                            // card suits
    static const char16_t kSuits[] = {0x2663, 0x2666, 0x2665, 0x2660};
    return kSuits[c - 0xA8];
  }
  if (c >= 0xAC && c <= 0xB5) return 0x2460 + (c - 0xAC);  // circled 1-10
  if (c >= 0xB6 && c <= 0xD4) return 0x2776 + (c - 0xB6);  // negative circled, arrows
  if (c == 0xD5) return 0x2192;
  if (c == 0xD6) return 0x2194;
  if (c == 0xD7) return 0x2195;
  if (c >= 0xD8 && c <= 0xEF) return 0x2798 + (c - 0xD8);  // arrows
  // 0xF0, 0xFF, 0x7F to 0xA0 and the control bytes fall through to code page 1252.
  if (c >= 0xF1 && c <= 0xFE) return 0x27B1 + (c - 0xF1);
  return Cp1252ToCodePoint(c);
}

// Takes two passes. The first records where each character starts. The second fills charAt from
// those offsets. If character 1 of "a?" takes two bytes, utf8Offset is {0, 1, 3} and charAt is {0,
// 1, 1, 2}.
Utf8Text ToUtf8(std::string_view text, const std::function<bool(size_t)>& dingbat) {
  Utf8Text out;
  out.utf8.reserve(text.size() + 8);
  out.utf8Offset.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    out.utf8Offset.push_back(static_cast<int32_t>(out.utf8.size()));
    unsigned char c = static_cast<unsigned char>(text[i]);
    // An empty dingbat function is never called, and every byte is then read as code page 1252.
    char32_t cp = dingbat && dingbat(i) ? DingbatToCodePoint(c) : Cp1252ToCodePoint(c);
    newsroom::AppendUtf8(&out.utf8, cp);
  }
  out.utf8Offset.push_back(static_cast<int32_t>(out.utf8.size()));
  out.charAt.resize(out.utf8.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    for (int32_t b = out.utf8Offset[i]; b < out.utf8Offset[i + 1]; ++b)
      out.charAt[b] = static_cast<int32_t>(i);
  }
  // The extra last entry maps the end byte position to the character count.
  out.charAt[out.utf8.size()] = static_cast<int32_t>(text.size());
  return out;
}

}  // namespace folio::host::text
