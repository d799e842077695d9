// Session commands on boxes: finding a tagged box, selecting, resizing, tagging, grouping, making
// boxes, exporting pages.
#include "host/session/session.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/session/words.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host {

// Looks through the front document's boxes in order and returns the first match, or null when no
// document is open. For each box the content-scope record is tried before the box-scope one, so
// either can match. Names are compared without regard to case, and the story code is compared only
// when an argument follows the element.
Box* Session::findTagged(const ScriptCommand& c, size_t first) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return nullptr;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
  };
  // Boxes are found by the element name and story code of their plug-in record (offsets 8 and 40).
  auto field = [](const std::vector<char>& bytes, size_t offset, size_t size) {
    // A record too short to reach the offset reads as an empty name. Otherwise the field ends at
    // the record's end or at its first NUL. For example, a 20-byte record read at offset 8 with
    // size 32 yields at most 12 bytes.
    if (bytes.size() < offset + 1) return std::string();
    size_t end = std::min(bytes.size(), offset + size);
    std::string s(bytes.data() + offset, end - offset);
    return s.substr(0, s.find('\0'));
  };
  const std::string& element = c.args[first];
  const size_t codeAt = first + 1;
  for (const auto& b : d->boxes()) {
    // A box whose content record names another element can still match through its box-scope
    // record.
    for (int32_t scope : {kScopeContent, kScopeBox}) {
      auto it = b->data.find({scope, FOLIO_DATA_KEY});
      if (it == b->data.end()) continue;
      if (lower(field(it->second, 8, 32)) != lower(element)) continue;
      if (c.args.size() > codeAt && lower(field(it->second, 40, 32)) != lower(c.args[codeAt])) continue;
      return b.get();
    }
  }
  return nullptr;
}

bool Session::doSelect(const ScriptCommand& c, bool wholeGroup) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  Box* b = findTagged(c, 0);
  if (b == nullptr)
    return fail(c, "no box is tagged " + c.args[0] + (c.args.size() == 2 ? " " + c.args[1] : ""));
  BoxHandle chosen = b->handle;
  // The item tool's click on a grouped box takes the outermost group holding it.
  while (wholeGroup && d->find(chosen) != nullptr && d->find(chosen)->group != 0)
    chosen = d->find(chosen)->group;
  d->select(chosen);
  return true;
}

bool Session::doSelectBox(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  long id = 0;
  // Ids outside 1..INT32_MAX are refused before the cast, so the cast cannot wrap.
  const Box* b = ParseInt(c.args[0], &id) && id > 0 && id <= INT32_MAX
                     ? d->findByStoredId(static_cast<int32_t>(id))
                     : nullptr;
  if (b == nullptr) return fail(c, "no box has the id " + c.args[0]);
  d->select(b->handle);
  return true;
}

bool Session::doSelectAt(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  if (c.name == "select-outer") {
    if (!editor_.selectOutermost(*d)) return fail(c, "nothing is selected");
    return true;
  }
  double x = 0, y = 0;
  // Written as a negated less-than so that NaN, for which every comparison is false, is refused
  // too.
  if (!ParseDouble(c.args[0], &x) || !ParseDouble(c.args[1], &y) || !(std::fabs(x) < 32768 && std::fabs(y) < 32768))
    return fail(c, "select-inside wants X Y in points");
  if (!editor_.selectInside(*d, Fixed::fromPoints(x), Fixed::fromPoints(y)))
    return fail(c, "no box is under the point");
  return true;
}

bool Session::doResize(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  double height = 0;
  if (!ParseDouble(c.args.back(), &height) || height <= 0) return fail(c, "resize wants a height in points");
  ScriptCommand tagged = c;
  // The height is the last argument. The copy without it leaves ELEMENT [STORYCODE] for
  // findTagged.
  tagged.args.pop_back();
  Box* b = findTagged(tagged, 0);
  if (b == nullptr || b->isGroup) return fail(c, "no box is tagged " + tagged.args[0]);
  // The bottom handle dragged: the top stays, the group's bounds follow.
  b->record.bottom = b->record.top + Fixed::fromPoints(height);
  // The group's bounds are recomputed from its members, so a resize never leaves the group's frame
  // stale.
  if (b->group != 0) d->updateGroupBounds(b->group);
  d->setDirty(true);
  return true;
}

// "tag": the selected box gets the plug-in record a story box carries (5226 bytes on its content,
// the element name at offset 8 and the story code at 40), as the story flow would tag it.
// "group": the boxes with these stored ids become one group, selected.
bool Session::doTagOrGroup(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  if (c.name == "tag") {
    Box* b = d->find(d->selection());
    if (b == nullptr) return fail(c, "no box is selected");
    std::vector<char> record(5226, '\0');
    // At most 31 bytes go into each 32-byte field, so at least one NUL always ends it. A
    // 40-character name keeps 31 characters and byte 39 stays zero, so findTagged never runs into
    // the story code at offset 40.
    std::memcpy(record.data() + 8, c.args[0].data(), std::min<size_t>(c.args[0].size(), 31));
    if (c.args.size() == 2)
      std::memcpy(record.data() + 40, c.args[1].data(), std::min<size_t>(c.args[1].size(), 31));
    // This replaces any record the box had in its content scope, which makes tagging the same box
    // twice keep only the last tag.
    b->data[{kScopeContent, FOLIO_DATA_KEY}] = record;
    d->setDirty(true);
    return true;
  }
  std::vector<BoxHandle> members;
  for (const std::string& word : c.args) {
    long id = 0;
    Box* b = ParseInt(word, &id) ? d->findByStoredId(static_cast<int32_t>(id)) : nullptr;
    if (b == nullptr) return fail(c, "no box has the id " + word);
    // Each id is lifted to its outermost group, so an existing group joins the new one whole
    // rather than losing a member.
    members.push_back(d->outermost(b->handle));
  }
  // GroupBoxes returning 0 is taken as failure.
  if (host_.GroupBoxes(members.data(), static_cast<int32_t>(members.size())) == 0)
    return fail(c, "the boxes could not be grouped");
  return true;
}

bool Session::doBox(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  // Every kind keeps the rectangle shape except line, which also carries no content.
  int32_t content = 0, shape = kShapeRectangle;
  if (c.args[0] == "text")
    content = kContentText;
  else if (c.args[0] == "picture")
    content = kContentPicture;
  else if (c.args[0] == "line")
    content = kContentNone, shape = kShapeLine;
  else if (c.args[0] == "empty")
    content = kContentNone;
  else
    return fail(c, "box kind is text, picture, line or empty");
  double v[4];
  for (int i = 0; i < 4; ++i) {
    // Arguments 1 to 4 are top, left, bottom and right, in that order.
    if (!ParseDouble(c.args[static_cast<size_t>(i) + 1], &v[i]))
      return fail(c, "box wants T L B R in points");
  }
  FolioBoxRecord* record = host_.NewBoxRecord(shape, content, 0);
  record->top = Fixed::fromPoints(v[0]);
  record->left = Fixed::fromPoints(v[1]);
  record->bottom = Fixed::fromPoints(v[2]);
  record->right = Fixed::fromPoints(v[3]);
  BoxHandle box = host_.CreateBox(record, 0, 0, 1);
  // The record is released before the result is checked, so it is released whether or not the box
  // was made.
  host_.ReleaseBoxRecord(record, 1);
  if (box == 0) return fail(c, "the box could not be made");
  return true;
}

bool Session::doExport(const ScriptCommand& c) {
  static const std::pair<const char*, int32_t> kinds[] = {
      {"png", kExportPng}, {"pdf", kExportPdf}, {"eps", kExportEps}, {"bmp", kExportBmp8}};
  int32_t kind = 0;
  for (const auto& k : kinds) {
    // There is no break; the names differ, so at most one entry sets the kind, and 0 means none
    // matched.
    if (c.args[0] == k.first) kind = k.second;
  }
  if (kind == 0) return fail(c, "export kind is png, pdf, eps or bmp");
  double scale = 1.0;
  // The scale is read only when at least three arguments are given, and the page only when exactly
  // four are.
  if (c.args.size() >= 3 && (!ParseDouble(c.args[2], &scale) || scale <= 0)) return fail(c, "bad scale");
  long page = 1;
  if (c.args.size() == 4 && (!ParseInt(c.args[3], &page) || page < 1)) return fail(c, "bad page");
  if (!host_.ExportPage(static_cast<int16_t>(page), kind, c.args[1].c_str(), scale)) {
    return fail(c, "export to " + c.args[1] + " failed");
  }
  // The transcript line is written only after the export succeeded.
  host_.transcript().line("export " + c.args[0] + " " + Transcript::quote(c.args[1]));
  return true;
}

}  // namespace folio::host
