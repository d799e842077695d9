/*
 * Gathers one box's facts from the document and the host into a BoxFacts value, turning the box's
 * handles into stored ids.
 */
#include "host/session/box_facts.h"

#include <algorithm>

#include "host/session/box_text.h"

namespace folio::host {

BoxFacts FactsOf(LayoutHost& host, const Document& d, const Box& b) {
  BoxFacts f;
  f.id = b.storedId;
  f.kind = BoxKind(b);
  f.record = &b.record;
  f.page = b.page;
  // Group and member handles the document cannot find are left out, so group stays 0 and members
  // skips them.
  if (const Box* g = b.group != 0 ? d.find(b.group) : nullptr) f.group = g->storedId;
  for (BoxHandle m : b.members) {
    if (const Box* mb = d.find(m)) f.members.push_back(mb->storedId);
  }
  f.selected = std::find(d.selected().begin(), d.selected().end(), b.handle) != d.selected().end();
  // A group never counts as a text box, even when its record's content is text.
  f.hasText = b.record.content == kContentText && !b.isGroup;
  if (f.hasText) {
    f.lines = host.GetLineCount(b.handle);
    f.overflow = host.TextOverflows(b.handle) != 0;
    f.text = b.story.chars();
  }
  if (!b.picture.empty()) f.picture = b.picture.path;
  for (const auto& [scopeKey, bytes] : b.data)
    f.records.push_back({scopeKey.second, scopeKey.first, bytes.size(), RecordTextList(bytes)});
  f.element = Element(b);
  // Only a box with an element name gets a story code.
  if (!f.element.empty()) f.story = StoryCode(b);
  return f;
}

}  // namespace folio::host
