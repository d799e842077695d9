// The session's dumps (`dump ...`): the menu bar, the boxes, a box's text, the open dialog, the
// registered events, the typography report, written to the transcript.
#include "host/session/session.h"

#include "host/lyd/lyd_file.h"
#include "host/render/spacing.h"
#include "host/session/box_facts.h"
#include "host/session/box_text.h"
#include "platform/control.h"

namespace folio::host {

namespace {


// Each level of nesting indents its lines by two more spaces; at depth 2 that is four. An entry
// that is neither a popup nor has text is printed as a separator.
void PrintMenus(Transcript& t, const std::vector<platform::MenuEntry>& entries, int depth) {
  for (const auto& e : entries) {
    std::string indent(static_cast<size_t>(depth) * 2, ' ');
    if (e.popup) {
      t.line(indent + "menu " + Transcript::quote(e.text));
      PrintMenus(t, e.items, depth + 1);
    } else if (e.text.empty()) {
      t.line(indent + "separator");
    } else {
      t.line(indent + "item " + Transcript::quote(e.text) + " " + std::to_string(e.id));
    }
  }
}

}  // namespace

bool Session::doDump(const ScriptCommand& c) {
  Transcript& t = host_.transcript();
  // Each kind returns from its own branch. A kind matching none of them falls through to the
  // failure at the end.
  if (c.args[0] == "menus") {
    std::vector<platform::MenuEntry> bar = platform::MenuBar();
    if (bar.empty()) t.line("menu bar empty");
    PrintMenus(t, bar, 0);
    return true;
  }
  if (c.args[0] == "spacing") {  // the typography report of the front document
    Document* d = host_.workspace().front();
    // Without a front document this prints a single "no document" line rather than failing.
    for (const std::string& l : d ? SpacingReport(host_.caches(), *d) : std::vector<std::string>{"no document"})
      t.line(l);
    return true;
  }
  if (c.args[0] == "text") {
    if (c.args.size() < 2) return fail(c, "dump text ELEMENT [STORYCODE]");
    // The search starts at argument 1, so argument 2, when given, is the story code.
    Box* b = findTagged(c, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + c.args[1]);
    // The styled text is kept per box handle, and a later dump of the same box replaces it.
    dumpedTexts_[b->handle] = StyledText(b->story);
    t.line("text " + std::to_string(b->storedId) + " length " + std::to_string(b->story.size()) + " " +
           Transcript::quote(b->story.chars()));
    return true;
  }
  if (c.args[0] == "document") {
    Document* d = host_.workspace().front();
    if (d == nullptr) return fail(c, "no document is open");
    // The front document's file text is kept, replacing what an earlier `dump document` kept.
    dumpedDocument_ = DocumentToLyd(*d);
    t.line("document " + Transcript::quote(d->name()) + " " + std::to_string(d->boxes().size()) + " boxes");
    return true;
  }
  if (c.args[0] == "boxes") {
    Document* d = host_.workspace().front();
    if (d == nullptr) {
      t.line("no document");
      return true;
    }
    std::string docLine =
        "document " + Transcript::quote(d->name()) + " pages " + std::to_string(d->pageCount());
    // Each document-level record is listed with its key, the scope number 4, its size and its
    // texts.
    for (const auto& [key, bytes] : d->data()) {
      docLine += " data " + FourCC(key) + "@4 " + std::to_string(bytes.size()) + RecordTexts(bytes);
    }
    t.line(docLine);
    for (const auto& b : d->boxes()) {
      const BoxFacts f = FactsOf(host_, *d, *b);
      const FolioBoxRecord& r = *f.record;
      std::string line = "box " + std::to_string(f.id) + " " + f.kind + " [" + Points(r.top) + "," +
                         Points(r.left) + "," + Points(r.bottom) + "," + Points(r.right) + "] page " +
                         std::to_string(f.page);
      if (f.group != 0) line += " in " + std::to_string(f.group);
      if (b->isGroup) {
        line += " members";
        for (int32_t m : f.members) line += " " + std::to_string(m);
      }
      if (f.selected) line += " selected";
      // Looks are added only for boxes that are not groups.
      if (!b->isGroup) line += Looks(*d, *b);
      if (f.hasText) {
        std::string text = f.text;
        // Text longer than 60 characters is cut. A 75-character text shows its first 60 followed
        // by "...".
        if (text.size() > 60) text = text.substr(0, 60) + "...";
        line += " lines " + std::to_string(f.lines) + (f.overflow ? " overflow" : "") + " text " +
                Transcript::quote(text);
      }
      if (!f.picture.empty()) line += " picture " + Transcript::quote(f.picture);
      for (const BoxFacts::Record& record : f.records) {
        line += " data " + FourCC(record.key) + "@" + std::to_string(record.scope) + RecordTexts(record.texts);
      }
      if (!f.element.empty()) line += " tag " + Transcript::quote(f.element);
      t.line(line);
    }
    return true;
  }
  if (c.args[0] == "dialog") {
    DialogInstance* dialog = host_.dialogs().top();
    if (dialog == nullptr) {
      t.line("no dialog");
      return true;
    }
    std::vector<DialogInstance*> shown = {dialog};
    // The top dialog comes first, then each of its pages in the order pagesOf returns them.
    for (DialogInstance* page : host_.dialogs().pagesOf(dialog->instance)) shown.push_back(page);
    for (DialogInstance* d : shown) {
      // Names close each line, in brackets, so that a line read by its number and type reads alike.
      t.line(std::string(d == dialog ? "dialog " : "page ") + std::to_string(d->tpl->resource) + " " +
             Transcript::quote(d->tpl->title) + (d->tpl->name.empty() ? "" : " (" + d->tpl->name + ")"));
      for (const auto& itemTemplate : d->tpl->items) {
        const DialogItemState* s = d->item(itemTemplate.id);
        std::string line = "  item " + std::to_string(itemTemplate.id) + " " + itemTemplate.type + " " +
                           Transcript::quote(s->text);
        if (!s->enabled) line += " disabled";
        if (s->checked) line += " checked";
        if (!itemTemplate.name.empty()) line += " (" + d->tpl->itemName(itemTemplate) + ")";
        t.line(line);
        for (size_t r = 0; r < s->rows.size(); ++r) {
          // A selected row is marked with a star after its number.
          const bool selected = s->isSelected(static_cast<int32_t>(r));
          auto note = s->notes.find(static_cast<int32_t>(r));
          t.line("    row " + std::to_string(r) + (selected ? "*" : "") + " " + Transcript::quote(s->rows[r]) +
                 (note == s->notes.end() ? "" : " note " + Transcript::quote(note->second)));
        }
      }
    }
    return true;
  }
  if (c.args[0] == "events") {
    std::string line = "events";
    for (const auto& r : host_.events().log()) {
      int32_t id = r.id;
      int32_t base = host_.dialogs().baseId();
      // An id inside the reserved range above the dialog base prints relative to it. With base
      // 1000, id 1003 prints as base+3. A base of 0 prints every id as it is.
      line += " " + (base != 0 && id >= base && id < base + FOLIO_RESERVED_IDS
                         ? "base+" + std::to_string(id - base)
                         : std::to_string(id));
    }
    t.line(line);
    return true;
  }
  return fail(c, "dump menus, boxes, document, text, dialog or events");
}

}  // namespace folio::host
