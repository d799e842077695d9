#include "host/session/box_text.h"

#include <algorithm>
#include <cstdio>

#include "host/ui/transcript.h"
#include "sdk/fixed.h"

namespace folio::host {

// A 16.16 length in points, rounded to three decimals, trailing zeros dropped ("5.76", "72").
std::string Points(int32_t fixed) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", Fixed::toPoints(fixed));
  std::string text = buf;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string ColourName(const Document& d, int32_t id) {
  const text::Colour* colour = d.colours().byId(id);
  return colour ? Transcript::quote(colour->name) : std::to_string(id);
}

// What the layout tools change on a box, beyond its bounds: columns and gutter, frame or line width,
// colours and shades, insets, runaround.
std::string Looks(const Document& d, const Box& b) {
  const FolioBoxRecord& r = b.record;
  std::string out;
  if (r.shape == kShapeLine) {
    return " width " + Points(r.frameWidth) + " colour " + ColourName(d, r.frameColour) + " shade " +
           std::to_string(r.frameShade);
  }
  if (r.content == kContentText) out += " cols " + std::to_string(r.columns) + " gutter " + Points(r.gutter);
  if (r.frameWidth > 0) {
    out += " frame " + Points(r.frameWidth) + " " + ColourName(d, r.frameColour) + " " +
           std::to_string(r.frameShade);
  }
  if (r.backgroundColour != 0) {
    out += " background " + ColourName(d, r.backgroundColour) + " " + std::to_string(r.backgroundShade);
  }
  if (r.content == kContentText) {
    out += " inset " + Points(r.insetTop) + "," + Points(r.insetLeft) + "," + Points(r.insetBottom) + "," +
           Points(r.insetRight);
  }
  if (r.runaround != kRunaroundNone) {
    out += " runaround " + Points(r.runaroundTop) + "," + Points(r.runaroundLeft) + "," +
           Points(r.runaroundBottom) + "," + Points(r.runaroundRight);
  }
  return out;
}

// The element name of a box's plug-in record (content first, then the box), or "". An ad box's
// record (322 bytes) keeps its element name at byte 290, every other record at byte 8.
std::string Element(const Box& b) {
  constexpr size_t kAdRecordSize = 322, kAdElementOffset = 290;
  for (int32_t scope : {kScopeContent, kScopeBox}) {
    auto it = b.data.find({scope, FOLIO_DATA_KEY});
    if (it == b.data.end() || it->second.size() < 9) continue;
    size_t offset = it->second.size() == kAdRecordSize ? kAdElementOffset : 8;
    std::string field(it->second.data() + offset, std::min<size_t>(32, it->second.size() - offset));
    field = field.substr(0, field.find('\0'));
    if (!field.empty()) return field;
  }
  return "";
}

// The story code of a story box's plug-in record (byte 40), or "" (an ad box's record has none there).
std::string StoryCode(const Box& b) {
  constexpr size_t kAdRecordSize = 322, kCodeOffset = 40, kCodeSize = 32;
  for (int32_t scope : {kScopeContent, kScopeBox}) {
    auto it = b.data.find({scope, FOLIO_DATA_KEY});
    if (it == b.data.end() || it->second.size() == kAdRecordSize || it->second.size() <= kCodeOffset) continue;
    std::string field(it->second.data() + kCodeOffset, std::min(kCodeSize, it->second.size() - kCodeOffset));
    return field.substr(0, field.find('\0'));
  }
  return "";
}

std::vector<std::pair<size_t, std::string>> RecordTextList(const std::vector<char>& bytes) {
  std::vector<std::pair<size_t, std::string>> out;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] == '\0') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < bytes.size() && bytes[i] != '\0') ++i;
    bool printable = i - start >= 2 && (start == 0 || bytes[start - 1] == '\0');
    for (size_t k = start; printable && k < i; ++k) {
      unsigned char c = static_cast<unsigned char>(bytes[k]);
      if (c < 0x20 || c == 0x7f) printable = false;
    }
    if (printable && i < bytes.size()) out.push_back({start, std::string(bytes.data() + start, i - start)});
  }
  return out;
}

std::string RecordTexts(const std::vector<char>& bytes) { return RecordTexts(RecordTextList(bytes)); }

std::string RecordTexts(const std::vector<std::pair<size_t, std::string>>& list) {
  std::string out;
  for (const auto& [offset, text] : list) out += " " + std::to_string(offset) + ":" + Transcript::quote(text);
  return out;
}

// A story's characters with the style bits of each (bold, italic, underline), two bytes a character.
std::string StyledText(const text::Story& story) {
  std::string out;
  for (int32_t i = 0; i < story.size(); ++i) {
    const text::CharAttrs& a = story.attrsAt(i);
    out += story.chars()[static_cast<size_t>(i)];
    out += static_cast<char>((a.bold ? 1 : 0) | (a.italic ? 2 : 0) | (a.underline ? 4 : 0));
  }
  return out;
}

std::string FourCC(uint32_t key) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((key >> shift) & 0xff);
  return s;
}

std::string BoxKind(const Box& b) {
  const FolioBoxRecord& r = b.record;
  return b.isGroup                      ? "group"
         : r.shape == kShapeLine        ? "line"
         : r.content == kContentText    ? "text"
         : r.content == kContentPicture ? "picture"
                                        : "empty";
}

}  // namespace folio::host
