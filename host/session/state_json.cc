/*
 * Builds nlohmann JSON snapshots of host state for a front end: the front document's model, the
 * open documents, the menu bar, the dialogs, drawn regions and snap previews. Fixed-point lengths
 * become points rounded to three decimals through Pt, and CP1252 strings become UTF-8 through
 * Text. ModelJson walks the front document's selection, caret and boxes, and calls BoxJson for
 * each box; BoxJson reads the facts FactsOf gathers plus line counts from the host's layout
 * caches. Optional values are mostly written as null, while keys that apply to only some boxes or
 * items are left out when they do not apply.
 */
#include "host/session/state_json.h"

#include <cmath>

#include "host/edit/caret.h"
#include "host/edit/geometry.h"
#include "host/render/box_layout.h"
#include "host/session/box_facts.h"
#include "host/session/box_text.h"
#include "host/session/json_command.h"
#include "platform/control.h"
#include "sdk/fixed.h"

namespace folio::host {

namespace {

using nlohmann::json;

// Points to three decimals, as `dump boxes` shows them.
double Pt(int32_t fixed) { return std::round(Fixed::toPoints(fixed) * 1000) / 1000; }
// This overload takes a value already in points; for example, 12.34567 becomes 12.346.
double Pt(double points) { return std::round(points * 1000) / 1000; }

json Text(const std::string& cp1252) { return Cp1252ToUtf8(cp1252); }

// A box's whole text: its paragraph marks kept as "\r" (the conversion for setting makes them blanks),
// so that a front end reads its paragraphs and offsets as the host counts them.
json StoryText(const std::string& chars) {
  std::string out;
  size_t from = 0;
  // Each piece between paragraph marks is converted on its own and rejoined with "\r". For
  // example, "ab\rc" gives "ab", "\r", "c"; a text with no mark is converted whole.
  for (size_t mark; (mark = chars.find('\r', from)) != std::string::npos; from = mark + 1)
    out += Cp1252ToUtf8(chars.substr(from, mark - from)) + "\r";
  return out + Cp1252ToUtf8(chars.substr(from));
}

json Colour(const Document& d, int32_t id) {
  // The colour's name is used when the document's colour list knows the id, otherwise the bare
  // number.
  const text::Colour* c = d.colours().byId(id);
  return c ? Text(c->name) : json(id);
}

json MenuItems(const std::vector<platform::MenuEntry>& entries) {
  json out = json::array();
  for (const auto& e : entries) {
    // An explicit separator and a plain item with empty text both become separator entries.
    // Pop-ups nest their items recursively and carry no id or checked state.
    if (e.separator || (e.text.empty() && !e.popup)) {
      out.push_back({{"separator", true}});
    } else if (e.popup) {
      out.push_back({{"text", Text(e.text)}, {"enabled", e.enabled}, {"items", MenuItems(e.items)}});
    } else {
      out.push_back({{"text", Text(e.text)}, {"id", e.id}, {"enabled", e.enabled}, {"checked", e.checked}});
    }
  }
  return out;
}

// The grid moves snap to and the page's guides show (margins from the page's edges); `page` tells
// whether the page's own row gave it.
json GridJson(const Document& d) {
  const PageGrid& g = d.grid();
  json columns = json::array();
  // Each column contributes a [left, right] pair of points computed across the page width.
  for (const auto& [left, right] : ColumnEdges(g, d.pageWidth())) columns.push_back({Pt(left), Pt(right)});
  return {{"page", g.fromPage},     {"top", Pt(g.top)},       {"left", Pt(g.left)},
          {"bottom", Pt(g.bottom)}, {"right", Pt(g.right)},   {"columns", g.columns},
          {"gutter", Pt(g.gutter)}, {"columnEdges", columns}};
}

}  // namespace

json BoxJson(LayoutHost& host, const Document& d, const Box& b) {
  const BoxFacts f = FactsOf(host, d, b);
  const FolioBoxRecord& r = *f.record;
  json j = {{"id", f.id},
            {"kind", f.kind},
            {"bounds", {Pt(r.top), Pt(r.left), Pt(r.bottom), Pt(r.right)}},
            {"page", f.page}};
  // A group value of 0 means the box belongs to no group, which is written as null.
  j["group"] = f.group != 0 ? json(f.group) : json(nullptr);
  if (b.isGroup) j["members"] = f.members;
  j["selected"] = f.selected;
  if (!b.isGroup) {
    // A line keeps its width, colour and shade at the top level. Other shapes get a frame object,
    // null when the frame width is 0, and a background object, null when the background colour is
    // 0.
    if (r.shape == kShapeLine) {
      j["width"] = Pt(r.frameWidth), j["colour"] = Colour(d, r.frameColour), j["shade"] = r.frameShade;
    } else {
      j["frame"] = r.frameWidth > 0 ? json{{"width", Pt(r.frameWidth)},
                                           {"colour", Colour(d, r.frameColour)},
                                           {"shade", r.frameShade}}
                                    : json(nullptr);
      j["background"] = r.backgroundColour != 0
                            ? json{{"colour", Colour(d, r.backgroundColour)}, {"shade", r.backgroundShade}}
                            : json(nullptr);
    }
    // The runaround rectangle is given only when runaround is on, otherwise null.
    j["runaround"] = r.runaround != kRunaroundNone ? json{Pt(r.runaroundTop), Pt(r.runaroundLeft),
                                                          Pt(r.runaroundBottom), Pt(r.runaroundRight)}
                                                   : json(nullptr);
    // The columns, insets, line counts, overflow and text appear only for boxes whose facts say
    // they hold text.
    if (f.hasText) {
      j["cols"] = r.columns, j["gutter"] = Pt(r.gutter);
      j["inset"] = {Pt(r.insetTop), Pt(r.insetLeft), Pt(r.insetBottom), Pt(r.insetRight)};
      j["lines"] = f.lines;
      j["overflow"] = f.overflow;
      j["overLines"] = LinesOverOfBox(host.caches(), d, b);
      j["text"] = StoryText(f.text);
      j["shortLines"] = LinesShortOfBox(host.caches(), d, b);
    }
  }
  j["picture"] = f.picture.empty() ? json(nullptr) : Text(f.picture);
  json data = json::array();
  // Each data record is written with its key as four-character text, plus its scope, its size and
  // [offset, text] pairs.
  for (const BoxFacts::Record& record : f.records) {
    json texts = json::array();
    for (const auto& [offset, text] : record.texts) texts.push_back({offset, Text(text)});
    data.push_back({{"key", Text(FourCC(record.key))},
                    {"scope", record.scope},
                    {"size", record.size},
                    {"texts", texts}});
  }
  j["data"] = data;
  j["tag"] = f.element.empty() ? json(nullptr) : Text(f.element);
  j["story"] = f.story.empty() ? json(nullptr) : Text(f.story);
  return j;
}

json ModelJson(Session& session) {
  LayoutHost& host = session.host();
  Document* d = host.workspace().front();
  // With no front document, the whole model is null.
  if (d == nullptr) return nullptr;
  json pageTops = json::array();
  // Pages are numbered from 1 up to pageCount inclusive.
  for (int16_t p = 1; p <= d->pageCount(); ++p) pageTops.push_back(Pt(d->pageOriginY(p)));
  json selection = json::array(), handles = json::array();
  for (BoxHandle h : d->selected()) {
    const Box* b = d->find(h);
    // A selected handle that no longer finds a box is skipped.
    if (b == nullptr) continue;
    selection.push_back(b->storedId);
    if (b->isGroup) continue;  // a group is moved, not resized
    // Each resize handle's point comes from the box's bounds.
    for (edit::Handle handle : edit::kHandles) {
      int32_t x = 0, y = 0;
      edit::HandlePoint(edit::BoundsOf(*b), handle, &x, &y);
      handles.push_back(
          {{"box", b->storedId}, {"handle", edit::HandleName(handle)}, {"x", Pt(x)}, {"y", Pt(y)}});
    }
  }
  Session::Caret caret = session.caret();
  const Box* caretBox = d->find(caret.box);
  json caretJson = nullptr;
  if (caretBox != nullptr) {
    caretJson = {{"box", caretBox->storedId}, {"start", caret.start}, {"end", caret.end}};
    // Where a front end draws it: the moving end's edge and the selected range's rectangles.
    const int32_t active = session.caretAnchor() == caret.start ? caret.end : caret.start;
    edit::CaretPlace place;
    // This is null when no caret place can be computed for that offset.
    caretJson["at"] = edit::CaretPlaceOf(host.caches(), *d, *caretBox, active, &place)
                          ? json{Pt(place.x), Pt(place.top), Pt(place.bottom)}
                          : json(nullptr);
    json rects = json::array();
    for (const text::Rect& r : edit::RangeRects(host.caches(), *d, *caretBox, caret.start, caret.end))
      rects.push_back({Pt(r.top), Pt(r.left), Pt(r.bottom), Pt(r.right)});
    caretJson["rects"] = rects;
    // The local styles of the range's first character: what Ctrl+B and Ctrl+I turn over.
    double bold = 0, italic = 0;
    // Both values start at 0, and any non-zero value read counts as on.
    host.GetTextAttribute(caretBox->handle, caret.start, kAttrBold, &bold);
    host.GetTextAttribute(caretBox->handle, caret.start, kAttrItalic, &italic);
    caretJson["bold"] = bold != 0, caretJson["italic"] = italic != 0;
  }
  json boxes = json::array();
  for (const auto& b : d->boxes()) boxes.push_back(BoxJson(host, *d, *b));
  return {{"document", Text(d->name())},
          {"pages", d->pageCount()},
          {"pageWidth", Pt(d->pageWidth())},
          {"pageHeight", Pt(d->pageHeight())},
          {"pageTops", pageTops},
          {"grid", GridJson(*d)},
          {"tool", host.GetToolMode()},
          {"snap", session.editor().snapping()},
          {"selection", selection},
          {"handles", handles},
          {"caret", caretJson},
          {"undo", session.history().undoSteps(d)},
          {"redo", session.history().redoSteps(d)},
          {"boxes", boxes}};
}

json DocumentsJson(const Workspace& workspace) {
  json open = json::array();
  // Every open document is listed. The front document is named separately, or null when there is
  // none.
  for (const auto& d : workspace.documents()) {
    open.push_back({{"name", Text(d->name())},
                    {"path", Text(d->path())},
                    {"dirty", d->dirty()},
                    {"pages", d->pageCount()}});
  }
  const Document* front = workspace.front();
  return {{"front", front ? Text(front->name()) : json(nullptr)}, {"open", open}};
}

json MenusJson() { return MenuItems(platform::MenuBar()); }

json DialogsJson(Dialogs& dialogs) {
  json out = json::array();
  for (DialogInstance* d : dialogs.openDialogs()) {
    json items = json::array();
    for (const auto& t : d->tpl->items) {
      // A template item with no state in this instance is skipped.
      const DialogItemState* s = d->item(t.id);
      if (s == nullptr) continue;
      // What is typed into a password item never leaves the host: the front end keeps its own.
      json item = {{"id", t.id},
                   {"type", t.type},
                   {"text", t.type == "password" ? json(nullptr) : json(Text(s->text))},
                   {"enabled", s->enabled},
                   {"checked", s->checked},
                   {"visible", t.visible}};
      // Rows are listed for list and combo items and for any other item that has rows.
      if (t.type == "list" || t.type == "combo" || !s->rows.empty()) {
        json rows = json::array(), selected = json::array();
        for (size_t r = 0; r < s->rows.size(); ++r) {
          rows.push_back(Text(s->rows[r]));
          // The selected entries are row indices, not row texts.
          if (s->isSelected(static_cast<int32_t>(r))) selected.push_back(r);
        }
        item["rows"] = rows, item["selected"] = selected;
        // Notes only where a row has one: a list of the rows' places to their notes.
        if (!s->notes.empty()) {
          json notes = json::object();
          // Row numbers become string keys because JSON object keys are strings.
          for (const auto& [row, note] : s->notes) notes[std::to_string(row)] = Text(note);
          item["notes"] = notes;
        }
      }
      // The name is given only when the template item has one.
      if (!t.name.empty()) item["name"] = d->tpl->itemName(t);
      items.push_back(item);
    }
    out.push_back({{"instance", d->instance},
                   {"id", d->tpl->resource},
                   {"name", d->tpl->name},
                   {"title", Text(d->tpl->title)},
                   {"modal", d->modal},
                   {"palette", d->tpl->palette},
                   {"parent", d->parent != 0 ? json(d->parent) : json(nullptr)},
                   {"items", items}});
  }
  return out;
}

json RegionsJson(const std::vector<render::Region>& regions) {
  json out = json::array();
  for (const auto& r : regions) {
    // Each region gives its page and its rectangle as top, left, bottom, right in points.
    out.push_back(
        {{"page", r.page}, {"rect", {Pt(r.rect.top), Pt(r.rect.left), Pt(r.rect.bottom), Pt(r.rect.right)}}});
  }
  return out;
}

json SnapPreviewJson(const edit::DragPreview& preview) {
  const edit::Bounds& b = preview.bounds;
  json xs = json::array(), ys = json::array();
  // The x and y lists hold the positions the preview snaps to, in points.
  for (int32_t x : preview.xs) xs.push_back(Pt(x));
  for (int32_t y : preview.ys) ys.push_back(Pt(y));
  return {{"bounds", {Pt(b.top), Pt(b.left), Pt(b.bottom), Pt(b.right)}},
          {"dx", Pt(preview.dx)},
          {"dy", Pt(preview.dy)},
          {"x", xs},
          {"y", ys}};
}

}  // namespace folio::host
