// Plug-in dialogs and palettes, and event registration.
#include "host/services/layout_host.h"
#include "host/services/text_util.h"
#include "platform/control.h"

namespace folio::host {

namespace {
// Win32 dialog ids for OK and Cancel: what closing a dialog's window sends.
constexpr int32_t kIdCancel = 2;
}  // namespace

// Builds one event record addressed to the handlers registered under the dialog's id and returns
// events_.dispatch's answer. Every caller here passes -1 as the row.
bool LayoutHost::sendDialogEvent(DialogInstance& dialog, int32_t kind, int32_t item, int32_t row) {
  FolioEventRecord record{};
  record.event = dialog.registeredId;
  record.kind = kind;
  record.item = item;
  record.dialog = dialog.instance;
  record.row = row;
  return events_.dispatch(&record);
}

void* LayoutHost::GetMainWindow() { return platform::MainWindow(); }

// Null handlers are refused; the trailing arguments are ignored.
int32_t LayoutHost::RegisterEventHandler(int32_t id, FolioEventHandler handler, int32_t, int32_t, int32_t) {
  if (handler == nullptr) return 0;
  events_.add(id, handler);
  return 1;
}

// The pages are the resource ids listed by every tab item of the template, in item order.
void LayoutHost::openTabPages(DialogInstance& dialog) {
  const int32_t parent = dialog.instance;
  std::vector<int32_t> resources;
  for (const auto& item : dialog.tpl->items) {
    if (item.type == "tab") resources.insert(resources.end(), item.pages.begin(), item.pages.end());
  }
  // A page is built when its dialog is: it has no window of its own, its handler (when it has a
  // slot) hears that it is shown, and it closes with the dialog.
  for (int32_t resource : resources) {
    const DialogTemplate* tpl = dialogs_.templateOfResource(resource);
    if (tpl == nullptr || !tpl->slot) continue;
    // A page's id is its slot offset from the base id, so its events reach the handler registered
    // for that slot.
    DialogInstance* page = dialogs_.create(dialogs_.baseId() + *tpl->slot, tpl, false);
    page->parent = parent;
    int32_t instance = page->instance;
    transcript_.line("dialog page " + std::to_string(tpl->resource) + " " + Transcript::quote(tpl->title));
    sendDialogEvent(*page, kDialogOpened, 0, -1);
    DialogInstance* owner = dialogs_.find(parent);
    // A handler may close the dialog or the page while hearing that it opened. Both are looked up
    // again by instance, and then the remaining pages are not built.
    if (owner == nullptr || !owner->open || !dialogs_.find(instance)->open) return;
  }
}

int32_t LayoutHost::OpenPluginDialog(int32_t id, int32_t, int32_t* instance) {
  const DialogTemplate* tpl = dialogs_.templateFor(id);
  if (tpl == nullptr) {
    transcript_.line("dialog missing " + std::to_string(id - dialogs_.baseId()));
    return 0;
  }
  DialogInstance* dialog = dialogs_.create(id, tpl, false);
  // The instance is written out before the opened event is sent, and 1 is returned even if a
  // handler closes the dialog at once.
  if (instance != nullptr) *instance = dialog->instance;
  int32_t opened = dialog->instance;
  transcript_.line("dialog open " + std::to_string(tpl->resource) + " " + Transcript::quote(tpl->title));
  sendDialogEvent(*dialog, kDialogOpened, 0, -1);
  // Tab pages are built only if the opened handler left the dialog open.
  if (DialogInstance* d = dialogs_.find(opened); d != nullptr && d->open) openTabPages(*d);
  return 1;
}

int32_t LayoutHost::RunPluginDialog(int32_t id, int32_t, int32_t) {
  const DialogTemplate* tpl = dialogs_.templateFor(id);
  if (tpl == nullptr) {
    transcript_.line("dialog missing " + std::to_string(id - dialogs_.baseId()));
    return 0;
  }
  // Modal: after the opened event and the tab pages, modalLoop_, when set, is left to run the
  // dialog until it closes.
  DialogInstance* dialog = dialogs_.create(id, tpl, true);
  int32_t instance = dialog->instance;
  transcript_.line("dialog open " + std::to_string(tpl->resource) + " " + Transcript::quote(tpl->title));
  sendDialogEvent(*dialog, kDialogOpened, 0, -1);
  if (dialogs_.find(instance)->open) openTabPages(*dialogs_.find(instance));
  // The dialog is found again by instance after each step, since handlers may have closed it
  // meanwhile.
  if (dialogs_.find(instance)->open && modalLoop_) modalLoop_(instance);
  dialog = dialogs_.find(instance);
  if (dialog->open) {
    // Nobody is left to answer: close it the way its window's close box does.
    sendDialogEvent(*dialog, kDialogItemHit, kIdCancel, -1);
    // The Cancel handler may already have closed it; otherwise the host closes it itself with
    // Cancel as the result.
    dialog = dialogs_.find(instance);
    if (dialog->open) CloseDialog(instance, kIdCancel);
  }
  // Closed instances stay findable, as the open checks above rely on, so their result can be read
  // here.
  return dialogs_.find(instance)->result;
}

int32_t LayoutHost::CloseDialog(int32_t instance, int32_t result) {
  DialogInstance* dialog = dialogs_.find(instance);
  if (dialog == nullptr || !dialog->open) return 0;
  // Pages are marked closed first, with the same result, then the dialog. Only the 64 most recent
  // resource and result pairs are kept, and the oldest is dropped first.
  for (DialogInstance* page : dialogs_.pagesOf(instance)) dialogs_.markClosed(page->instance, result);
  dialogs_.markClosed(instance, result);
  transcript_.line("dialog close " + std::to_string(dialog->tpl->resource));
  if (closedDialogs_.size() >= 64) closedDialogs_.erase(closedDialogs_.begin());
  closedDialogs_.push_back({dialog->tpl->resource, result});
  return 1;
}

int32_t LayoutHost::IsDialogOpen(int32_t instance) {
  DialogInstance* dialog = dialogs_.find(instance);
  return dialog != nullptr && dialog->open ? 1 : 0;
}

namespace {
// Null for an unknown instance or item; every item service below treats that as failure.
DialogItemState* ItemOf(Dialogs& dialogs, int32_t instance, int32_t item) {
  DialogInstance* dialog = dialogs.find(instance);
  return dialog == nullptr ? nullptr : dialog->item(item);
}
}  // namespace

int32_t LayoutHost::GetItemText(int32_t instance, int32_t item, char* out, int32_t outSize) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  // On failure an empty string is still written to out, so the caller is not left with stale text.
  if (state == nullptr) {
    CopyOut("", out, outSize);
    return 0;
  }
  // A list or combo answers with its selected row's text.
  const std::string& type = state->tpl->type;
  // A selection outside the rows falls back to the item's own text.
  if ((type == "list" || type == "combo") && state->selected >= 0 &&
      state->selected < static_cast<int32_t>(state->rows.size())) {
    return CopyOut(state->rows[state->selected], out, outSize);
  }
  return CopyOut(state->text, out, outSize);
}

int32_t LayoutHost::SetItemText(int32_t instance, int32_t item, const char* text) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->text = text == nullptr ? "" : text;
  // New text clears the flag that SelectItemText set.
  state->textSelected = false;
  return 1;
}

int32_t LayoutHost::SelectItemText(int32_t instance, int32_t item) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->textSelected = true;
  return 1;
}

int32_t LayoutHost::EnableItem(int32_t instance, int32_t item, int32_t enabled) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->enabled = enabled != 0;
  return 1;
}

int32_t LayoutHost::GetItemCheck(int32_t instance, int32_t item) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  return state != nullptr && state->checked ? 1 : 0;
}

int32_t LayoutHost::SetItemCheck(int32_t instance, int32_t item, int32_t checked) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->checked = checked != 0;
  return 1;
}

int32_t LayoutHost::ListClear(int32_t instance, int32_t item) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->clearRows();
  return 1;
}

int32_t LayoutHost::ListAddRow(int32_t instance, int32_t item, const char* row) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr) return 0;
  state->rows.push_back(row == nullptr ? "" : row);
  return 1;
}

int32_t LayoutHost::ListRowCount(int32_t instance, int32_t item) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  return state == nullptr ? 0 : static_cast<int32_t>(state->rows.size());
}

int32_t LayoutHost::ListGetRow(int32_t instance, int32_t item, int32_t row, char* out, int32_t outSize) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr || row < 0 || row >= static_cast<int32_t>(state->rows.size())) {
    CopyOut("", out, outSize);
    return 0;
  }
  CopyOut(state->rows[row], out, outSize);
  return 1;
}

int32_t LayoutHost::ListSelectedRow(int32_t instance, int32_t item) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  return state == nullptr ? -1 : state->selected;
}

int32_t LayoutHost::ListSelectRow(int32_t instance, int32_t item, int32_t row) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  // Row -1 passes the range check and is handed to select; any other row must exist.
  if (state == nullptr || row < -1 || row >= static_cast<int32_t>(state->rows.size())) return 0;
  state->select(row);
  return 1;
}

int32_t LayoutHost::ListIsRowSelected(int32_t instance, int32_t item, int32_t row) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  // Negative rows are never reported as selected.
  return state != nullptr && row >= 0 && state->isSelected(row) ? 1 : 0;
}

int32_t LayoutHost::ListSetRowNote(int32_t instance, int32_t item, int32_t row, const char* note) {
  DialogItemState* state = ItemOf(dialogs_, instance, item);
  if (state == nullptr || row < 0 || row >= static_cast<int32_t>(state->rows.size())) return 0;
  // A null or empty note removes the row's note rather than storing an empty one.
  if (note == nullptr || *note == '\0') {
    state->notes.erase(row);
  } else {
    state->notes[row] = note;
  }
  return 1;
}

int32_t LayoutHost::SetDialogPeriodic(int32_t instance, int32_t periodMs) {
  DialogInstance* dialog = dialogs_.find(instance);
  if (dialog == nullptr) return 0;
  // Negative periods are taken as 0, and the next due time is reset along with the period.
  dialog->periodMs = periodMs < 0 ? 0 : periodMs;
  dialog->nextPeriodicMs = 0;
  return 1;
}

}  // namespace folio::host
