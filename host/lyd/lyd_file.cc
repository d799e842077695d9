/*
 * Reads and writes documents as JSON text carrying a format tag and a version. DocumentToLyd turns
 * each part of a Document into JSON, with 8-bit text as UTF-8, bytes as base64 and box links as
 * stored ids. Parse goes the other way: it checks every number's type and range, the uniqueness of
 * ids and names, and the group links, and throws on the first fault, which DocumentFromLyd turns
 * into a message. Saves write a temporary file beside the target, flush it and rename it over the
 * target, after clearing temporaries left by saves that were killed.
 */
#include "host/lyd/lyd_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "host/files/windows_file.h"
#include "platform/control.h"

namespace folio::host {
namespace {

using nlohmann::json;

// ---- encodings ----

std::string Base64(const std::string& bytes) {
  // Standard base64 with '=' padding. Each 3 bytes become 4 characters, and a tail of 1 or 2 bytes
  // becomes 2 or 3 characters padded to 4; 4 bytes, for instance, give 8 characters ending in
  // "==".
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[v >> s & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += kAlphabet[v >> 18 & 63], out += kAlphabet[v >> 12 & 63], out += "==";
  } else if (i + 2 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[v >> 18 & 63], out += kAlphabet[v >> 12 & 63], out += kAlphabet[v >> 6 & 63], out += '=';
  }
  return out;
}

std::string Unbase64(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // Only whole groups of four are accepted. '=' may appear only in the last group, in its third or
  // fourth place, and a '=' followed by any other character is rejected by the pad > 0 test.
  if (text.size() % 4 != 0) throw std::runtime_error("bad base64 text");
  std::string out;
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0, ++pad;
      } else if ((v[k] = value(c)) < 0 || pad > 0) {
        throw std::runtime_error("bad base64 text");
      }
    }
    // Each character carries 6 bits, so four make 24 bits, or 3 bytes; one '=' drops the last byte
    // and two drop the last two.
    uint32_t n = v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3];
    out += char(n >> 16);
    if (pad < 2) out += char(n >> 8 & 255);
    if (pad < 1) out += char(n & 255);
  }
  return out;
}

std::string Bytes(const std::vector<char>& v) { return std::string(v.begin(), v.end()); }

// 8-bit text: byte n becomes code point n.
std::string Wide(const std::string& bytes) {
  // Bytes below 0x80 stay as they are, so ASCII is unchanged; byte 0xE9, for instance, becomes the
  // pair 0xC3 0xA9.
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Code points up to 0xFF take only the lead bytes 0xC2 and 0xC3; the pair 0xC3 0xA9 gives
// (3<<6)|0x29 = 0xE9 back. Any other lead byte, or a lead byte at the very end, throws, so a name
// beyond 8-bit text makes the file damaged.
std::string Narrow(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned char c = utf8[i];
    if (c < 0x80) {
      out += char(c);
    } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      out += char((c & 3) << 6 | (uint8_t(utf8[++i]) & 0x3F));
    } else {
      throw std::runtime_error("a name holds a character outside 8-bit text");
    }
  }
  return out;
}

// ---- checked numbers ----
// Every number read from a file is checked for its type and range before it is converted: a float
// where an integer is wanted, or an integer beyond its field, makes the file damaged.

int64_t Int(const json& j, const char* key, int64_t low, int64_t high) {
  // nlohmann stores non-negative integers as unsigned, so both kinds are checked, each against the
  // bounds in its own type, and low <= 0 lets any unsigned value pass the lower bound. Example:
  // Key32 reads 4000000000 as unsigned, which lies within 0..UINT32_MAX. A float such as 1.0 fails
  // is_number_integer.
  const json& v = j.at(key);
  if (!v.is_number_integer()) throw std::runtime_error(std::string(key) + " is not a whole number");
  bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(high) &&
                                              (low <= 0 || v.get<uint64_t>() >= static_cast<uint64_t>(low))
                                        : v.get<int64_t>() >= low && v.get<int64_t>() <= high;
  if (!inRange) throw std::runtime_error(std::string(key) + " is out of range");
  return v.is_number_unsigned() ? static_cast<int64_t>(v.get<uint64_t>()) : v.get<int64_t>();
}
// The default is the full int32 range, which every record field uses.
int32_t Int32(const json& j, const char* key, int64_t low = INT32_MIN, int64_t high = INT32_MAX) {
  return static_cast<int32_t>(Int(j, key, low, high));
}
uint32_t Key32(const json& j, const char* key) { return static_cast<uint32_t>(Int(j, key, 0, UINT32_MAX)); }

// Integers are accepted as well as floats, and both bounds are inclusive.
double Real(const json& j, const char* key, double low, double high) {
  const json& v = j.at(key);
  if (!v.is_number()) throw std::runtime_error(std::string(key) + " is not a number");
  double d = v.get<double>();
  if (!(d >= low && d <= high)) throw std::runtime_error(std::string(key) + " is out of range");
  return d;
}

// Stored ids stay well below the integer's end so that the next id to give is always a number.
constexpr int64_t kMaxStoredId = 1'000'000'000;
// Leading is bounded by it, and so is paragraph spacing, on both sides of zero.
constexpr double kMaxLength = 32767;  // points, the reach of 16.16 coordinates

// ---- records ----

struct Field {
  const char* name;
  int32_t FolioBoxRecord::*member;
};
// One list drives both writing and reading, so a field added here is also required when a file is
// read. flags is kept apart because it is a byte, not an int32.
const Field kRecordFields[] = {
    {"top", &FolioBoxRecord::top},
    {"left", &FolioBoxRecord::left},
    {"bottom", &FolioBoxRecord::bottom},
    {"right", &FolioBoxRecord::right},
    {"shape", &FolioBoxRecord::shape},
    {"content", &FolioBoxRecord::content},
    {"frameWidth", &FolioBoxRecord::frameWidth},
    {"frameColour", &FolioBoxRecord::frameColour},
    {"frameShade", &FolioBoxRecord::frameShade},
    {"backgroundColour", &FolioBoxRecord::backgroundColour},
    {"backgroundShade", &FolioBoxRecord::backgroundShade},
    {"lineStyle", &FolioBoxRecord::lineStyle},
    {"runaround", &FolioBoxRecord::runaround},
    {"runaroundTop", &FolioBoxRecord::runaroundTop},
    {"runaroundLeft", &FolioBoxRecord::runaroundLeft},
    {"runaroundBottom", &FolioBoxRecord::runaroundBottom},
    {"runaroundRight", &FolioBoxRecord::runaroundRight},
    {"insetTop", &FolioBoxRecord::insetTop},
    {"insetLeft", &FolioBoxRecord::insetLeft},
    {"insetBottom", &FolioBoxRecord::insetBottom},
    {"insetRight", &FolioBoxRecord::insetRight},
    {"columns", &FolioBoxRecord::columns},
    {"gutter", &FolioBoxRecord::gutter},
    {"firstBaseline", &FolioBoxRecord::firstBaseline},
    {"pictureScaleX", &FolioBoxRecord::pictureScaleX},
    {"pictureScaleY", &FolioBoxRecord::pictureScaleY},
    {"pictureOffsetX", &FolioBoxRecord::pictureOffsetX},
    {"pictureOffsetY", &FolioBoxRecord::pictureOffsetY},
};

json RecordToJson(const FolioBoxRecord& r) {
  json j = json::object();
  for (const Field& f : kRecordFields) j[f.name] = r.*f.member;
  j["flags"] = r.flags;
  return j;
}

// Every field is required; a record missing one throws from at().
FolioBoxRecord RecordFromJson(const json& j) {
  FolioBoxRecord r{};
  for (const Field& f : kRecordFields) r.*f.member = Int32(j, f.name);
  r.flags = static_cast<uint8_t>(Int(j, "flags", 0, 255));
  return r;
}

json CharsToJson(const text::CharAttrs& a) {
  return json{{"font", Wide(a.font)},
              {"size", a.size},
              {"bold", a.bold},
              {"italic", a.italic},
              {"underline", a.underline},
              {"colour", a.colour},
              {"shade", a.shade},
              {"horizontalScale", a.horizontalScale},
              {"tracking", a.tracking},
              {"baselineShift", a.baselineShift},
              {"baselineOffset", a.baselineOffset}};
}

// Every key but baselineOffset is required. Ranges are checked here, so a size of 0 or a shade
// above 100 makes the file damaged.
text::CharAttrs CharsFromJson(const json& j) {
  text::CharAttrs a;
  a.font = Narrow(j.at("font").get<std::string>());
  a.size = Real(j, "size", 1, 1000);
  a.bold = j.at("bold").get<bool>();
  a.italic = j.at("italic").get<bool>();
  a.underline = j.at("underline").get<bool>();
  a.colour = Int32(j, "colour");
  a.shade = Int32(j, "shade", 0, 100);
  a.horizontalScale = Real(j, "horizontalScale", 25, 400);
  a.tracking = Real(j, "tracking", -500, 500);
  a.baselineShift = Int32(j, "baselineShift", -1, 1);
  // Files written before the offset existed have none.
  if (j.contains("baselineOffset")) a.baselineOffset = Real(j, "baselineOffset", -1, 1);
  return a;
}

// A paragraph's base sheet is its style sheet (Normal without one) unless the file says otherwise.
int32_t DefaultBaseSheet(int32_t styleSheet) { return styleSheet > 0 ? styleSheet : 1; }

json ParagraphToJson(const text::ParagraphAttrs& p) {
  json j{{"styleSheet", p.styleSheet},
         {"alignment", p.alignment},
         {"leading", p.leading},
         {"spaceBefore", p.spaceBefore},
         {"spaceAfter", p.spaceAfter}};
  // baseSheet is written only when it differs from the value derived from styleSheet. styleSheet 5
  // with baseSheet 5 leaves it out, and so does styleSheet 0 with baseSheet 1.
  if (p.baseSheet != DefaultBaseSheet(p.styleSheet)) j["baseSheet"] = p.baseSheet;
  // Typography settings are written only where they differ from the defaults, so that files stay
  // as they were for paragraphs that keep them.
  const text::ParagraphAttrs d;
  if (p.hyphenation != d.hyphenation) j["hyphenation"] = p.hyphenation;
  if (p.language != d.language) j["language"] = Wide(p.language);
  if (p.hyphenMinWord != d.hyphenMinWord) j["hyphenMinWord"] = p.hyphenMinWord;
  if (p.hyphenMinBefore != d.hyphenMinBefore) j["hyphenMinBefore"] = p.hyphenMinBefore;
  if (p.hyphenMinAfter != d.hyphenMinAfter) j["hyphenMinAfter"] = p.hyphenMinAfter;
  if (p.hyphensInRow != d.hyphensInRow) j["hyphensInRow"] = p.hyphensInRow;
  if (p.hyphenateCapitals != d.hyphenateCapitals) j["hyphenateCapitals"] = p.hyphenateCapitals;
  if (p.hyphenateCapitalsIfLoose != d.hyphenateCapitalsIfLoose)
    j["hyphenateCapitalsIfLoose"] = p.hyphenateCapitalsIfLoose;
  if (p.wordSpaceMin != d.wordSpaceMin) j["wordSpaceMin"] = p.wordSpaceMin;
  if (p.wordSpaceMax != d.wordSpaceMax) j["wordSpaceMax"] = p.wordSpaceMax;
  if (p.glyphScaleMin != d.glyphScaleMin) j["glyphScaleMin"] = p.glyphScaleMin;
  if (p.glyphScaleMax != d.glyphScaleMax) j["glyphScaleMax"] = p.glyphScaleMax;
  if (p.letterSpaceMin != d.letterSpaceMin) j["letterSpaceMin"] = p.letterSpaceMin;
  if (p.letterSpaceMax != d.letterSpaceMax) j["letterSpaceMax"] = p.letterSpaceMax;
  return j;
}

text::ParagraphAttrs ParagraphFromJson(const json& j) {
  text::ParagraphAttrs p;
  p.styleSheet = Int32(j, "styleSheet");
  // Reading mirrors the writer: an absent baseSheet is derived the same way, and absent typography
  // keys keep the defaults of a fresh ParagraphAttrs.
  p.baseSheet = j.contains("baseSheet") ? Int32(j, "baseSheet") : DefaultBaseSheet(p.styleSheet);
  p.alignment = Int32(j, "alignment", 0, 3);
  p.leading = Real(j, "leading", 0, kMaxLength);
  p.spaceBefore = Real(j, "spaceBefore", -kMaxLength, kMaxLength);
  p.spaceAfter = Real(j, "spaceAfter", -kMaxLength, kMaxLength);
  if (j.contains("hyphenation")) p.hyphenation = Int32(j, "hyphenation", 0, 2);
  // A language longer than 32 characters is cut, not refused.
  if (j.contains("language")) p.language = Narrow(j.at("language").get<std::string>()).substr(0, 32);
  if (j.contains("hyphenMinWord")) p.hyphenMinWord = Int32(j, "hyphenMinWord", 1, 100);
  if (j.contains("hyphenMinBefore")) p.hyphenMinBefore = Int32(j, "hyphenMinBefore", 1, 20);
  if (j.contains("hyphenMinAfter")) p.hyphenMinAfter = Int32(j, "hyphenMinAfter", 1, 20);
  if (j.contains("hyphensInRow")) p.hyphensInRow = Int32(j, "hyphensInRow", 0, 100);
  if (j.contains("hyphenateCapitals")) p.hyphenateCapitals = j.at("hyphenateCapitals").get<bool>();
  if (j.contains("hyphenateCapitalsIfLoose"))
    p.hyphenateCapitalsIfLoose = j.at("hyphenateCapitalsIfLoose").get<bool>();
  if (j.contains("wordSpaceMin")) p.wordSpaceMin = Real(j, "wordSpaceMin", 0, 100);
  if (j.contains("wordSpaceMax")) p.wordSpaceMax = Real(j, "wordSpaceMax", 100, 1000);
  if (j.contains("glyphScaleMin")) p.glyphScaleMin = Real(j, "glyphScaleMin", 50, 100);
  if (j.contains("glyphScaleMax")) p.glyphScaleMax = Real(j, "glyphScaleMax", 100, 200);
  if (j.contains("letterSpaceMin")) p.letterSpaceMin = Real(j, "letterSpaceMin", -50, 0);
  if (j.contains("letterSpaceMax")) p.letterSpaceMax = Real(j, "letterSpaceMax", 0, 50);
  return p;
}

json StoryToJson(const text::Story& story) {
  json runs = json::array();
  const auto& attrs = story.attrs();
  // Consecutive equal attributes form one run: attributes A, A, B give runs of length 2 and 1.
  for (size_t i = 0; i < attrs.size();) {
    size_t j = i + 1;
    while (j < attrs.size() && attrs[j] == attrs[i]) ++j;
    runs.push_back(json{{"length", j - i}, {"attrs", CharsToJson(attrs[i])}});
    i = j;
  }
  json paragraphs = json::array();
  for (const auto& p : story.paragraphs()) paragraphs.push_back(ParagraphToJson(p));
  return json{{"chars", Base64(story.chars())},
              {"runs", runs},
              {"paragraphs", paragraphs},
              {"insertion", CharsToJson(story.insertionAttrs())}};
}

void StoryFromJson(const json& j, text::Story* story) {
  std::string chars = Unbase64(j.at("chars").get<std::string>());
  std::vector<text::CharAttrs> attrs;
  for (const json& run : j.at("runs")) {
    size_t length = static_cast<size_t>(Int(run, "length", 0, INT32_MAX));
    // attrs never grows past chars, so the subtraction cannot wrap; a run reaching past the text
    // throws.
    if (length > chars.size() - attrs.size()) throw std::runtime_error("attribute runs longer than the text");
    attrs.insert(attrs.end(), length, CharsFromJson(run.at("attrs")));
  }
  // The runs must add up to exactly the text length, so empty text needs no runs.
  if (attrs.size() != chars.size()) throw std::runtime_error("attribute runs shorter than the text");
  std::vector<text::ParagraphAttrs> paragraphs;
  for (const json& p : j.at("paragraphs")) paragraphs.push_back(ParagraphFromJson(p));
  // Each carriage return starts a new paragraph, so "ab\rcd" needs two paragraph entries.
  size_t breaks = std::count(chars.begin(), chars.end(), '\r');
  if (paragraphs.size() != breaks + 1) throw std::runtime_error("paragraph count does not match the text");
  story->assign(std::move(chars), std::move(attrs), std::move(paragraphs), CharsFromJson(j.at("insertion")));
}

// Group links agree both ways (a box's group is a group listing it; a group's members name it as their
// group) and never loop, since walking up the groups must end.
void CheckGroups(const Document& document) {
  // Every group and member handle came through handleOf in Parse, so find() here gets only handles
  // of loaded boxes.
  for (const auto& box : document.boxes()) {
    if (box->group != 0) {
      const Box* group = document.find(box->group);
      if (!group->isGroup || std::count(group->members.begin(), group->members.end(), box->handle) != 1)
        throw std::runtime_error("a box names a group that does not hold it");
    }
    if (!box->isGroup && !box->members.empty())
      throw std::runtime_error("a box that is no group has members");
    for (BoxHandle m : box->members) {
      if (document.find(m)->group != box->handle)
        throw std::runtime_error("a group holds a box of another group");
    }
    const Box* up = box.get();
    // A chain longer than the number of boxes must visit some box twice, so it is taken as a loop.
    for (size_t steps = 0; up->group != 0; ++steps) {
      if (steps > document.boxes().size()) throw std::runtime_error("groups hold each other in a loop");
      up = document.find(up->group);
    }
  }
}

// Format and version are checked first, so a file from a newer host is reported as such before any
// of its other fields are read.
std::unique_ptr<Document> Parse(const json& root) {
  if (!root.is_object() || root.value("format", "") != "lyd") throw std::runtime_error("not a document file");
  int version = Int32(root, "version");
  if (version > kLydVersion) {
    throw std::runtime_error("made by a newer version of the host (file version " + std::to_string(version) +
                             ", this host reads up to " + std::to_string(kLydVersion) + ")");
  }
  if (version < 1) throw std::runtime_error("unknown file version " + std::to_string(version));
  int32_t width = Int32(root, "pageWidth"), height = Int32(root, "pageHeight");
  int32_t pages = Int32(root, "pageCount");
  if (!PageStackFits(width, height, pages)) throw std::runtime_error("bad page size or count");
  auto document = std::make_unique<Document>(width, height, static_cast<int16_t>(pages));
  // Ids and names are unique among the file's sheets and colours: restoring a repeated one would
  // merge two entries, and the next save would write a different document.
  std::set<int32_t> sheetIds, colourIds;
  std::set<std::string> sheetNames, colourNames;
  auto unique = [](auto& seen, const auto& value, const char* what) {
    if (!seen.insert(value).second) throw std::runtime_error(std::string("repeated ") + what);
  };
  // Names are compared with each byte's case folded, so "Body" and "body" count as repeats; the
  // stored name keeps its case.
  auto folded = [](std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  };
  for (const json& s : root.at("styleSheets")) {
    text::StyleSheet sheet;
    // Sheet and colour ids start at 1.
    sheet.id = Int32(s, "id", 1, INT32_MAX);
    sheet.name = Narrow(s.at("name").get<std::string>());
    sheet.chars = CharsFromJson(s.at("chars"));
    sheet.paragraph = ParagraphFromJson(s.at("paragraph"));
    unique(sheetIds, sheet.id, "style sheet id");
    unique(sheetNames, folded(sheet.name), "style sheet name");
    document->styles().restore(std::move(sheet));
  }
  for (const json& c : root.at("colours")) {
    text::Colour colour{Int32(c, "id", 1, INT32_MAX), Narrow(c.at("name").get<std::string>()),
                        Real(c, "red", 0, 1), Real(c, "green", 0, 1), Real(c, "blue", 0, 1)};
    unique(colourIds, colour.id, "colour id");
    unique(colourNames, folded(colour.name), "colour name");
    document->colours().restore(std::move(colour));
  }
  for (const json& d : root.at("data")) {
    std::string bytes = Unbase64(d.at("bytes").get<std::string>());
    // A repeated key overwrites the earlier entry.
    document->data()[Key32(d, "key")] = std::vector<char>(bytes.begin(), bytes.end());
  }
  // Boxes first, then group links from stored ids to this run's handles.
  std::map<int32_t, BoxHandle> handles;
  // Links are resolved in a second pass because a box may name a group or members that come later
  // in the file.
  std::vector<std::pair<Box*, const json*>> links;
  for (const json& b : root.at("boxes")) {
    Box box;
    box.storedId = Int32(b, "storedId", 1, kMaxStoredId);
    if (handles.count(box.storedId)) throw std::runtime_error("repeated box id");
    box.record = RecordFromJson(b.at("record"));
    box.isGroup = b.at("isGroup").get<bool>();
    // The page must lie within the file's own page count.
    box.page = static_cast<int16_t>(Int(b, "page", 1, pages));
    StoryFromJson(b.at("story"), &box.story);
    const json& p = b.at("picture");
    box.picture.path = Narrow(p.at("path").get<std::string>());
    // Where the picture lies depends on the workstation that opens the document, not the one that
    // saved it: resolve its Windows path here.
    box.picture.resolvedPath = box.picture.path.empty() ? "" : platform::MapPath(box.picture.path);
    box.picture.modifiedAtImport = Int(p, "modifiedAtImport", INT64_MIN, INT64_MAX);
    box.picture.widthPoints = Int32(p, "width", 0, INT32_MAX);
    box.picture.heightPoints = Int32(p, "height", 0, INT32_MAX);
    for (const json& d : b.at("data")) {
      std::string bytes = Unbase64(d.at("bytes").get<std::string>());
      // Per-box data is keyed by scope and key together.
      box.data[{Int32(d, "scope"), Key32(d, "key")}] = std::vector<char>(bytes.begin(), bytes.end());
    }
    // Stored ids are mapped to the handles the document gives the added boxes; the link pass uses
    // this map.
    Box& added = document->addLoadedBox(std::move(box));
    handles[added.storedId] = added.handle;
    links.push_back({&added, &b});
  }
  auto handleOf = [&](int32_t storedId) {
    auto it = handles.find(storedId);
    if (it == handles.end())
      throw std::runtime_error("group link to a missing box " + std::to_string(storedId));
    return it->second;
  };
  for (auto [box, b] : links) {
    int32_t group = Int32(*b, "group");
    // Group 0 means no group; any other id must name a box in the file.
    box->group = group == 0 ? 0 : handleOf(group);
    for (const json& m : b->at("members")) {
      if (!m.is_number_integer()) throw std::runtime_error("a group member is not a box id");
      // Ids outside 1..kMaxStoredId become 0, which no box holds, so handleOf throws for them as
      // it does for any unknown id.
      box->members.push_back(handleOf(m.get<int64_t>() >= 1 && m.get<int64_t>() <= kMaxStoredId
                                          ? static_cast<int32_t>(m.get<int64_t>())
                                          : 0));
    }
  }
  CheckGroups(*document);
  // The next id never falls below what loading produced. The file's value may reach kMaxStoredId +
  // 1, one past the largest stored id, which still fits an int32.
  document->setNextStoredId(
      std::max(document->nextStoredId(), Int32(root, "nextStoredId", 1, kMaxStoredId + 1)));
  // A freshly loaded document starts unchanged.
  document->setDirty(false);
  return document;
}

// ---- saving ----

std::string MachineName() {
  // The buffer is zero-filled and read with one byte to spare, so the name ends in a terminator
  // even if gethostname cuts it short.
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  std::string out;
  // Every character except letters, digits and '-' becomes '_', so the name adds no dots or
  // slashes to a temporary's name. An empty name becomes "host".
  for (char c : std::string(name)) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return out.empty() ? "host" : out;
}

// Temporary files of a save are "<file>.saving.<machine>.<pid>.<random>" beside the file.
std::string SavePrefix(const std::string& linuxPath) { return linuxPath + ".saving."; }

// Removes what saves of this file that were killed left behind: files of this machine whose process is
// gone, and any older than an hour (another machine's save takes seconds, not hours).
void RemoveStaleSaves(const std::string& linuxPath) {
  std::string prefix = SavePrefix(linuxPath);
  // The prefix is split into a folder and a file stem; a path with no slash uses the current
  // folder.
  size_t slash = prefix.rfind('/');
  std::string folder = slash == std::string::npos ? "." : prefix.substr(0, slash + 1);
  std::string stem = slash == std::string::npos ? prefix : prefix.substr(slash + 1);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  std::string machine = MachineName() + ".";
  time_t now = time(nullptr);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.compare(0, stem.size(), stem) != 0) continue;
    std::string rest = name.substr(stem.size()), path = folder + name;
    bool stale = false;
    // Only this machine's temporaries are tested by process id: kill with signal 0 checks that the
    // process exists, and ESRCH means it does not. strtol stops at the dot after the pid.
    if (rest.compare(0, machine.size(), machine) == 0) {
      long pid = std::strtol(rest.c_str() + machine.size(), nullptr, 10);
      stale = pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    struct stat st;
    // Any file not yet known to be stale, including another machine's, is removed once its
    // modification time is more than 3600 seconds old.
    if (!stale && stat(path.c_str(), &st) == 0) stale = now - st.st_mtime > 3600;
    if (stale) unlink(path.c_str());
  }
  closedir(dir);
}

}  // namespace

// The keys written here are the ones Parse requires, so a key added on one side needs the other.
std::string DocumentToLyd(const Document& document) {
  json root;
  root["format"] = "lyd";
  root["version"] = kLydVersion;
  root["pageWidth"] = document.pageWidth();
  root["pageHeight"] = document.pageHeight();
  root["pageCount"] = document.pageCount();
  root["nextStoredId"] = document.nextStoredId();
  json sheets = json::array();
  for (const auto& s : document.styles().all()) {
    sheets.push_back(json{{"id", s.id},
                          {"name", Wide(s.name)},
                          {"chars", CharsToJson(s.chars)},
                          {"paragraph", ParagraphToJson(s.paragraph)}});
  }
  root["styleSheets"] = sheets;
  json colours = json::array();
  for (const auto& c : document.colours().all()) {
    colours.push_back(
        json{{"id", c.id}, {"name", Wide(c.name)}, {"red", c.red}, {"green", c.green}, {"blue", c.blue}});
  }
  root["colours"] = colours;
  json data = json::array();
  for (const auto& [key, bytes] : document.data())
    data.push_back(json{{"key", key}, {"bytes", Base64(Bytes(bytes))}});
  root["data"] = data;
  std::map<BoxHandle, int32_t> storedIds;
  for (const auto& box : document.boxes()) storedIds[box->handle] = box->storedId;
  // A handle with no box maps to 0, which is also how "no group" is written.
  auto storedOf = [&](BoxHandle h) { return storedIds.count(h) ? storedIds[h] : 0; };
  json boxes = json::array();
  for (const auto& box : document.boxes()) {
    json members = json::array();
    for (BoxHandle m : box->members) {
      // Members with no box are left out.
      if (storedOf(m) != 0) members.push_back(storedOf(m));
    }
    json boxData = json::array();
    for (const auto& [key, bytes] : box->data) {
      boxData.push_back(json{{"scope", key.first}, {"key", key.second}, {"bytes", Base64(Bytes(bytes))}});
    }
    const Picture& p = box->picture;
    boxes.push_back(json{{"storedId", box->storedId},
                         {"record", RecordToJson(box->record)},
                         {"isGroup", box->isGroup},
                         {"group", storedOf(box->group)},
                         {"members", members},
                         {"page", box->page},
                         {"story", StoryToJson(box->story)},
                         {"picture", json{{"path", Wide(p.path)},
                                          {"modifiedAtImport", p.modifiedAtImport},
                                          {"width", p.widthPoints},
                                          {"height", p.heightPoints}}},
                         {"data", boxData}});
  }
  root["boxes"] = boxes;
  // Indented one space per level, with a final newline.
  return root.dump(1) + "\n";
}

std::unique_ptr<Document> DocumentFromLyd(const std::string& text, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // Parsed without exceptions: bad JSON yields a discarded value instead of throwing.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    *error = "damaged document file: it is not readable JSON text";
    return nullptr;
  }
  try {
    // Errors from nlohmann's at() and get() derive from std::exception, so missing keys and wrong
    // types are also reported here as damage.
    return Parse(root);
  } catch (const std::exception& e) {
    *error = std::string("damaged document file: ") + e.what();
    // Parse's version error starts with "made by a newer", so it is reported as a newer file
    // rather than a damaged one.
    if (std::string(e.what()).rfind("made by a newer", 0) == 0)
      *error = std::string("document file ") + e.what();
    return nullptr;
  }
}

bool SaveDocumentFile(const Document& document, const std::string& linuxPath, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (linuxPath.empty() || linuxPath.back() == '/') return *error = "no file name to write", false;
  // Temporaries from killed saves are cleared first so that they do not pile up beside the file.
  RemoveStaleSaves(linuxPath);
  std::string text = DocumentToLyd(document);
  // A name of its own for each save, so that two hosts saving one shared file do not write into
  // each other's temporary file; it carries the machine and process so a stale one can be told.
  std::string temp = SavePrefix(linuxPath) + MachineName() + "." + std::to_string(getpid()) + ".XXXXXX";
  // mkstemp replaces the six X's with a unique suffix and creates the file exclusively, with mode
  // 0600.
  int fd = mkstemp(temp.data());
  if (fd < 0) return *error = "cannot write " + linuxPath, false;
  // The mode is widened from mkstemp's 0600 so that the renamed file gets the usual mode.
  fchmod(fd, 0644);
  size_t done = 0;
  // write may write less than asked, so it is called again until everything is written. EINTR
  // retries, and any other failure or a zero-length write stops the loop.
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // fsync comes before the rename, so the name never points at a file whose contents are not yet
  // on disk. close is checked as well, because a failed close can lose written data.
  bool ok = done == text.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // On any failure the temporary is removed and the old file keeps its contents, since rename
  // replaces it in one step.
  if (!ok || std::rename(temp.c_str(), linuxPath.c_str()) != 0) {
    unlink(temp.c_str());
    *error = "cannot write " + linuxPath;
    return false;
  }
  // The rename itself reaches the disk with its folder.
  std::string folder =
      linuxPath.find('/') == std::string::npos ? "." : linuxPath.substr(0, linuxPath.rfind('/') + 1);
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) fsync(dir), close(dir);
  return true;
}

bool SaveDocumentAt(const Document& document, const std::string& windowsPath, std::string* error) {
  // The same text as SaveDocumentFile, written through the platform's replacement for Windows
  // paths; a new file gets the default mode 0666.
  return ReplaceFileAt(windowsPath, DocumentToLyd(document), error);
}

std::unique_ptr<Document> LoadDocumentFile(const std::string& linuxPath, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  // Read in binary mode so that the bytes reach the parser unchanged.
  std::ifstream in(linuxPath, std::ios::binary);
  if (!in) {
    *error = "document file not found: " + linuxPath;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::unique_ptr<Document> document = DocumentFromLyd(text.str(), error);
  // The path is put in front of every load error.
  if (!document) *error = linuxPath + ": " + *error;
  return document;
}

}  // namespace folio::host
