#include "host/lyd/lyd_file.h"

#include "platform/control.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace folio::host {
namespace {

using nlohmann::json;

// ---- encodings ----

std::string Base64(const std::string& bytes) {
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

// ---- records ----

struct Field {
  const char* name;
  int32_t FolioBoxRecord::*member;
};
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

FolioBoxRecord RecordFromJson(const json& j) {
  FolioBoxRecord r{};
  for (const Field& f : kRecordFields) r.*f.member = j.at(f.name).get<int32_t>();
  r.flags = j.at("flags").get<uint8_t>();
  return r;
}

json CharsToJson(const text::CharAttrs& a) {
  return json{{"font", Wide(a.font)},  {"size", a.size},   {"bold", a.bold},
              {"italic", a.italic},    {"underline", a.underline}, {"colour", a.colour},
              {"shade", a.shade},      {"horizontalScale", a.horizontalScale},
              {"tracking", a.tracking}, {"baselineShift", a.baselineShift}};
}

text::CharAttrs CharsFromJson(const json& j) {
  text::CharAttrs a;
  a.font = Narrow(j.at("font").get<std::string>());
  a.size = j.at("size").get<double>();
  a.bold = j.at("bold").get<bool>();
  a.italic = j.at("italic").get<bool>();
  a.underline = j.at("underline").get<bool>();
  a.colour = j.at("colour").get<int32_t>();
  a.shade = j.at("shade").get<int32_t>();
  a.horizontalScale = j.at("horizontalScale").get<double>();
  a.tracking = j.at("tracking").get<double>();
  a.baselineShift = j.at("baselineShift").get<int32_t>();
  return a;
}

json ParagraphToJson(const text::ParagraphAttrs& p) {
  return json{{"styleSheet", p.styleSheet}, {"alignment", p.alignment}, {"leading", p.leading},
              {"spaceBefore", p.spaceBefore}, {"spaceAfter", p.spaceAfter}};
}

text::ParagraphAttrs ParagraphFromJson(const json& j) {
  text::ParagraphAttrs p;
  p.styleSheet = j.at("styleSheet").get<int32_t>();
  p.alignment = j.at("alignment").get<int32_t>();
  p.leading = j.at("leading").get<double>();
  p.spaceBefore = j.at("spaceBefore").get<double>();
  p.spaceAfter = j.at("spaceAfter").get<double>();
  return p;
}

json StoryToJson(const text::Story& story) {
  json runs = json::array();
  const auto& attrs = story.attrs();
  for (size_t i = 0; i < attrs.size();) {
    size_t j = i + 1;
    while (j < attrs.size() && attrs[j] == attrs[i]) ++j;
    runs.push_back(json{{"length", j - i}, {"attrs", CharsToJson(attrs[i])}});
    i = j;
  }
  json paragraphs = json::array();
  for (const auto& p : story.paragraphs()) paragraphs.push_back(ParagraphToJson(p));
  return json{{"chars", Base64(story.chars())}, {"runs", runs}, {"paragraphs", paragraphs},
              {"insertion", CharsToJson(story.insertionAttrs())}};
}

void StoryFromJson(const json& j, text::Story* story) {
  std::string chars = Unbase64(j.at("chars").get<std::string>());
  std::vector<text::CharAttrs> attrs;
  for (const json& run : j.at("runs")) {
    size_t length = run.at("length").get<size_t>();
    if (length > chars.size() - attrs.size()) throw std::runtime_error("attribute runs longer than the text");
    attrs.insert(attrs.end(), length, CharsFromJson(run.at("attrs")));
  }
  if (attrs.size() != chars.size()) throw std::runtime_error("attribute runs shorter than the text");
  std::vector<text::ParagraphAttrs> paragraphs;
  for (const json& p : j.at("paragraphs")) paragraphs.push_back(ParagraphFromJson(p));
  size_t breaks = std::count(chars.begin(), chars.end(), '\r');
  if (paragraphs.size() != breaks + 1) throw std::runtime_error("paragraph count does not match the text");
  story->assign(std::move(chars), std::move(attrs), std::move(paragraphs), CharsFromJson(j.at("insertion")));
}

std::unique_ptr<Document> Parse(const json& root) {
  if (!root.is_object() || root.value("format", "") != "lyd") throw std::runtime_error("not a document file");
  int version = root.at("version").get<int>();
  if (version > kLydVersion) {
    throw std::runtime_error("made by a newer version of the host (file version " + std::to_string(version) +
                             ", this host reads up to " + std::to_string(kLydVersion) + ")");
  }
  if (version < 1) throw std::runtime_error("unknown file version " + std::to_string(version));
  int32_t width = root.at("pageWidth").get<int32_t>(), height = root.at("pageHeight").get<int32_t>();
  int32_t pages = root.at("pageCount").get<int32_t>();
  if (width <= 0 || height <= 0 || pages < 1 || pages > 32767) throw std::runtime_error("bad page size or count");
  auto document = std::make_unique<Document>(width, height, static_cast<int16_t>(pages));
  for (const json& s : root.at("styleSheets")) {
    text::StyleSheet sheet;
    sheet.id = s.at("id").get<int32_t>();
    sheet.name = Narrow(s.at("name").get<std::string>());
    sheet.chars = CharsFromJson(s.at("chars"));
    sheet.paragraph = ParagraphFromJson(s.at("paragraph"));
    document->styles().restore(std::move(sheet));
  }
  for (const json& c : root.at("colours")) {
    document->colours().restore(text::Colour{c.at("id").get<int32_t>(), Narrow(c.at("name").get<std::string>()),
                                             c.at("red").get<double>(), c.at("green").get<double>(),
                                             c.at("blue").get<double>()});
  }
  for (const json& d : root.at("data")) {
    std::string bytes = Unbase64(d.at("bytes").get<std::string>());
    document->data()[d.at("key").get<uint32_t>()] = std::vector<char>(bytes.begin(), bytes.end());
  }
  // Boxes first, then group links from stored ids to this run's handles.
  std::map<int32_t, BoxHandle> handles;
  std::vector<std::pair<Box*, const json*>> links;
  for (const json& b : root.at("boxes")) {
    Box box;
    box.storedId = b.at("storedId").get<int32_t>();
    if (box.storedId <= 0 || handles.count(box.storedId)) throw std::runtime_error("bad or repeated box id");
    box.record = RecordFromJson(b.at("record"));
    box.isGroup = b.at("isGroup").get<bool>();
    box.page = b.at("page").get<int16_t>();
    StoryFromJson(b.at("story"), &box.story);
    const json& p = b.at("picture");
    box.picture.path = Narrow(p.at("path").get<std::string>());
    // Where the picture lies depends on the workstation that opens the document, not the one that
    // saved it: resolve its Windows path here.
    box.picture.resolvedPath = box.picture.path.empty() ? "" : platform::MapPath(box.picture.path);
    box.picture.modifiedAtImport = p.at("modifiedAtImport").get<int64_t>();
    box.picture.widthPoints = p.at("width").get<int32_t>();
    box.picture.heightPoints = p.at("height").get<int32_t>();
    for (const json& d : b.at("data")) {
      std::string bytes = Unbase64(d.at("bytes").get<std::string>());
      box.data[{d.at("scope").get<int32_t>(), d.at("key").get<uint32_t>()}] = std::vector<char>(bytes.begin(), bytes.end());
    }
    Box& added = document->addLoadedBox(std::move(box));
    handles[added.storedId] = added.handle;
    links.push_back({&added, &b});
  }
  auto handleOf = [&](int32_t storedId) {
    auto it = handles.find(storedId);
    if (it == handles.end()) throw std::runtime_error("group link to a missing box " + std::to_string(storedId));
    return it->second;
  };
  for (auto [box, b] : links) {
    int32_t group = b->at("group").get<int32_t>();
    box->group = group == 0 ? 0 : handleOf(group);
    for (const json& m : b->at("members")) box->members.push_back(handleOf(m.get<int32_t>()));
  }
  document->setNextStoredId(std::max(document->nextStoredId(), root.at("nextStoredId").get<int32_t>()));
  document->setDirty(false);
  return document;
}

}  // namespace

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
    sheets.push_back(json{{"id", s.id}, {"name", Wide(s.name)}, {"chars", CharsToJson(s.chars)},
                          {"paragraph", ParagraphToJson(s.paragraph)}});
  }
  root["styleSheets"] = sheets;
  json colours = json::array();
  for (const auto& c : document.colours().all()) {
    colours.push_back(json{{"id", c.id}, {"name", Wide(c.name)}, {"red", c.red}, {"green", c.green}, {"blue", c.blue}});
  }
  root["colours"] = colours;
  json data = json::array();
  for (const auto& [key, bytes] : document.data()) data.push_back(json{{"key", key}, {"bytes", Base64(Bytes(bytes))}});
  root["data"] = data;
  std::map<BoxHandle, int32_t> storedIds;
  for (const auto& box : document.boxes()) storedIds[box->handle] = box->storedId;
  auto storedOf = [&](BoxHandle h) { return storedIds.count(h) ? storedIds[h] : 0; };
  json boxes = json::array();
  for (const auto& box : document.boxes()) {
    json members = json::array();
    for (BoxHandle m : box->members) {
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
  return root.dump(1) + "\n";
}

std::unique_ptr<Document> DocumentFromLyd(const std::string& text, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    *error = "damaged document file: it is not readable JSON text";
    return nullptr;
  }
  try {
    return Parse(root);
  } catch (const std::exception& e) {
    *error = std::string("damaged document file: ") + e.what();
    if (std::string(e.what()).rfind("made by a newer", 0) == 0) *error = std::string("document file ") + e.what();
    return nullptr;
  }
}

bool SaveDocumentFile(const Document& document, const std::string& linuxPath, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::string text = DocumentToLyd(document);
  std::string temp = linuxPath + ".saving";
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return *error = "cannot write " + linuxPath, false;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  bool ok = done == text.size() && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), linuxPath.c_str()) != 0) {
    unlink(temp.c_str());
    *error = "cannot write " + linuxPath;
    return false;
  }
  return true;
}

std::unique_ptr<Document> LoadDocumentFile(const std::string& linuxPath, std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  std::ifstream in(linuxPath, std::ios::binary);
  if (!in) {
    *error = "document file not found: " + linuxPath;
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::unique_ptr<Document> document = DocumentFromLyd(text.str(), error);
  if (!document) *error = linuxPath + ": " + *error;
  return document;
}

}  // namespace folio::host
