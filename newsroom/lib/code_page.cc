#include "newsroom/lib/code_page.h"

namespace folio::newsroom {

namespace {

// 0x80-0x9F; 0 where the code page has no character.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// One character of UTF-8 at `at`. Returns how many bytes it takes, with the character in *c; for a
// piece that is not well-formed, *c is kNotUtf8 and the length covers the lead byte and the
// continuation bytes that still fitted it (at least one byte), so that reading goes on after it.
constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

size_t Decode(std::string_view utf8, size_t at, char32_t* c) {
  const unsigned char lead = static_cast<unsigned char>(utf8[at]);
  size_t extra = 0;
  char32_t low = 0;  // the least value of the form (over-long forms are not UTF-8)
  if (lead < 0x80) {
    *c = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    *c = lead & 0x1F, extra = 1, low = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    *c = lead & 0x0F, extra = 2, low = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    *c = lead & 0x07, extra = 3, low = 0x10000;
  } else {
    *c = kNotUtf8;
    return 1;
  }
  for (size_t k = 1; k <= extra; ++k) {
    if (at + k >= utf8.size() || (static_cast<unsigned char>(utf8[at + k]) & 0xC0) != 0x80) {
      *c = kNotUtf8;
      return k;
    }
    *c = (*c << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3F);
  }
  if (*c < low || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) *c = kNotUtf8;
  return extra + 1;
}

}  // namespace

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t Cp1252Character(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

bool Cp1252Byte(char32_t character, unsigned char* byte) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    *byte = static_cast<unsigned char>(character);
    return true;
  }
  for (int k = 0; k < 32; ++k) {
    if (kHigh[k] != 0 && kHigh[k] == character) {
      *byte = static_cast<unsigned char>(0x80 + k);
      return true;
    }
  }
  return false;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  for (unsigned char byte : cp1252) {
    const char32_t c = Cp1252Character(byte);
    AppendUtf8(&out, c == 0 && byte != 0 ? 0xFFFD : c);
  }
  return out;
}

bool Utf8ToCp1252Strict(std::string_view utf8, std::string* cp1252, std::string* bad) {
  cp1252->clear();
  cp1252->reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const size_t length = Decode(utf8, i, &c);
    unsigned char byte = 0;
    if (c == kNotUtf8) {
      if (bad != nullptr) *bad = "(not UTF-8)";
      return false;
    }
    if (!Cp1252Byte(c, &byte)) {
      if (bad != nullptr) *bad = std::string(utf8.substr(i, length));
      return false;
    }
    *cp1252 += static_cast<char>(byte);
    i += length;
  }
  return true;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    i += Decode(utf8, i, &c);
    unsigned char byte = '?';
    if (c != kNotUtf8 && !Cp1252Byte(c, &byte)) {
      // An undefined byte shown as the C1 control of its number comes back as that byte.
      const bool undefinedByte = c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0;
      byte = undefinedByte ? static_cast<unsigned char>(c) : '?';
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace folio::newsroom
