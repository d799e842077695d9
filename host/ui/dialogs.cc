/*
 * Holds the plug-in's templates and every dialog built from them. create copies a template's
 * initial item values into a new DialogInstance under the next handle, the item methods then
 * change that state, and markClosed ends it. Instances stay in one vector in creation order, so
 * top searches it from the end, and pagesOf and openDialogs filter it by open and parent. A closed
 * dialog can still be found by its handle until forgetClosed drops it. resourceOf and itemOf turn
 * script words into resource numbers and item ids.
 */
#include "host/ui/dialogs.h"

#include <charconv>

namespace folio::host {

namespace {

// True only if the whole word is a decimal int32: "12" passes, while "12a", "" and out-of-range
// numbers fail. For "12a" *value is still written, and the callers then go on to the name lookup.
bool WholeNumber(const std::string& word, int32_t* value) {
  const char* end = word.data() + word.size();
  auto [stop, fault] = std::from_chars(word.data(), end, *value);
  return !word.empty() && fault == std::errc() && stop == end;
}

}  // namespace

// Selecting 3 then 5 in a multiple-selection list marks {3, 5} with the caret on 5; in a
// single-selection list only selected changes.
void DialogItemState::select(int32_t row) {
  selected = row;
  if (!multiple()) return;
  if (row < 0) {
    marked.clear();
  } else {
    marked.insert(row);
  }
}

void DialogItemState::click(int32_t row) {
  selected = row;
  // erase returns 0 when the row was not marked, so one click marks the row and a second click
  // unmarks it.
  if (multiple() && !marked.erase(row)) marked.insert(row);
}

void DialogItemState::clearRows() {
  // Notes and the selection are keyed by row index, so they are cleared together with the rows.
  rows.clear();
  notes.clear();
  selected = -1;
  marked.clear();
}

DialogItemState* DialogInstance::item(int32_t id) {
  auto it = items.find(id);
  return it == items.end() ? nullptr : &it->second;
}

const DialogTemplate* Dialogs::templateFor(int32_t registeredId) const {
  for (const auto& t : templates_) {
    // Templates without a slot never match; with base 20000, slot 3 is found under 20003.
    if (t.slot && *t.slot + baseId_ == registeredId) return &t;
  }
  return nullptr;
}

const DialogTemplate* Dialogs::templateOfResource(int32_t resource) const {
  for (const auto& t : templates_) {
    if (t.resource == resource) return &t;
  }
  return nullptr;
}

bool Dialogs::resourceOf(const std::string& word, int32_t* resource, std::string* why) const {
  // A number is accepted without checking that any template has that resource.
  if (WholeNumber(word, resource)) return true;
  for (const auto& t : templates_) {
    if (t.name == word) return *resource = t.resource, true;
  }
  *why = "no dialog named \"" + word + "\"";
  return false;
}

bool Dialogs::itemOf(const std::string& word, int32_t* id, const DialogTemplate** owner,
                     std::string* why) const {
  *owner = nullptr;
  if (WholeNumber(word, id)) return true;
  // Only the first dot splits the word: "login.user" looks for dialog "login" and item "user". A
  // word without a dot that is not a number fails.
  const size_t dot = word.find('.');
  if (dot != std::string::npos) {
    for (const auto& t : templates_) {
      if (t.name != std::string_view(word).substr(0, dot)) continue;
      if (const DialogItemTemplate* item = t.itemNamed(std::string_view(word).substr(dot + 1))) {
        *id = item->id;
        *owner = &t;
        return true;
      }
    }
  }
  *why = "no dialog item named \"" + word + "\"";
  return false;
}

DialogInstance* Dialogs::create(int32_t registeredId, const DialogTemplate* tpl, bool modal) {
  auto dialog = std::make_unique<DialogInstance>();
  dialog->instance = nextInstance_++;
  dialog->registeredId = registeredId;
  dialog->tpl = tpl;
  dialog->modal = modal;
  // Each item state points into tpl->items, so the template vector must stay in place while
  // instances built from it exist. Handles start at 1 and are never reused.
  for (const auto& itemTemplate : tpl->items) {
    DialogItemState state;
    state.tpl = &itemTemplate;
    state.text = itemTemplate.text;
    state.enabled = itemTemplate.enabled;
    state.checked = itemTemplate.checked;
    state.rows = itemTemplate.rows;
    dialog->items[itemTemplate.id] = state;
  }
  instances_.push_back(std::move(dialog));
  return instances_.back().get();
}

DialogInstance* Dialogs::find(int32_t instance) {
  for (auto& d : instances_) {
    if (d->instance == instance) return d.get();
  }
  return nullptr;
}

DialogInstance* Dialogs::top() {
  for (auto it = instances_.rbegin(); it != instances_.rend(); ++it) {
    if ((*it)->open && (*it)->parent == 0) return it->get();
  }
  return nullptr;
}

std::vector<DialogInstance*> Dialogs::pagesOf(int32_t instance) {
  std::vector<DialogInstance*> out;
  for (auto& d : instances_) {
    if (d->open && d->parent == instance) out.push_back(d.get());
  }
  return out;
}

std::vector<DialogInstance*> Dialogs::openDialogs() {
  std::vector<DialogInstance*> out;
  for (auto& d : instances_) {
    if (d->open) out.push_back(d.get());
  }
  return out;
}

void Dialogs::markClosed(int32_t instance, int32_t result) {
  if (DialogInstance* d = find(instance)) {
    d->open = false;
    d->result = result;
  }
}

}  // namespace folio::host
