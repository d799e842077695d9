// Session commands of the user's hands: menus, dialog items, keys, clicks and the mouse.
#include "host/session/session.h"

#include <algorithm>
#include <cmath>

#include "host/edit/caret.h"
#include "host/session/words.h"
#include "platform/control.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio::host {

namespace {


// Menu texts are matched as written in the script, '&' included.
const platform::MenuEntry* FindMenu(const std::vector<platform::MenuEntry>& entries,
                                    const std::vector<std::string>& path, size_t depth) {
  for (const auto& e : entries) {
    if (e.text != path[depth]) continue;
    if (depth + 1 == path.size()) {
      if (!e.popup) return &e;
      continue;
    }
    if (e.popup) {
      if (const platform::MenuEntry* found = FindMenu(e.items, path, depth + 1)) return found;
    }
  }
  // A single text may name an item anywhere in the bar when it is unique.
  return nullptr;
}

void CollectByText(const std::vector<platform::MenuEntry>& entries, const std::string& text,
                   std::vector<const platform::MenuEntry*>* out) {
  for (const auto& e : entries) {
    if (!e.popup && e.text == text) out->push_back(&e);
    if (e.popup) CollectByText(e.items, text, out);
  }
}

struct KeyName {
  const char* name;
  int vk;
};
const KeyName kKeys[] = {
    {"F1", 0x70},   {"F2", 0x71},     {"F3", 0x72},        {"F4", 0x73},    {"F5", 0x74},
    {"F6", 0x75},   {"F7", 0x76},     {"F8", 0x77},        {"F9", 0x78},    {"F10", 0x79},
    {"F11", 0x7A},  {"F12", 0x7B},    {"Left", 0x25},      {"Up", 0x26},    {"Right", 0x27},
    {"Down", 0x28}, {"Delete", 0x2E}, {"Backspace", 0x08}, {"Enter", 0x0D}, {"Escape", 0x1B},
    {"Tab", 0x09},  {"Space", 0x20},  {"Home", 0x24},      {"End", 0x23},   {"PageUp", 0x21},
    {"PageDown", 0x22},
};

}  // namespace

bool Session::doMenu(const ScriptCommand& c) {
  std::vector<std::string> path;
  std::string part;
  for (char ch : c.args[0]) {
    if (ch == '/') {
      path.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  path.push_back(part);
  std::vector<platform::MenuEntry> bar = platform::MenuBar();
  const platform::MenuEntry* item = nullptr;
  if (path.size() == 1) {
    std::vector<const platform::MenuEntry*> found;
    CollectByText(bar, path[0], &found);
    if (found.size() > 1) return fail(c, "menu item \"" + path[0] + "\" is not unique: give its path");
    if (!found.empty()) item = found.front();
  } else {
    // A path may skip the pop-ups above its first part.
    std::vector<const std::vector<platform::MenuEntry>*> levels = {&bar};
    for (size_t i = 0; i < levels.size() && item == nullptr; ++i) {
      item = FindMenu(*levels[i], path, 0);
      for (const auto& e : *levels[i]) {
        if (e.popup) levels.push_back(&e.items);
      }
    }
  }
  if (item == nullptr) return fail(c, "no menu item \"" + c.args[0] + "\"");
  FolioEventRecord record{};
  record.event = kEventMenuCommand;
  record.item = static_cast<int32_t>(item->id & 0xFFFF);
  record.row = -1;
  host_.events().dispatch(&record);
  return true;
}

bool Session::doDialogItem(const ScriptCommand& c) {
  DialogInstance* dialog = host_.dialogs().top();
  if (dialog == nullptr) return fail(c, "no dialog is open");
  int32_t item = 0;
  const DialogTemplate* owner = nullptr;
  std::string why;
  if (!host_.dialogs().itemOf(c.args[0], &item, &owner, &why)) return fail(c, why);
  // An item of a tab page is reached through the dialog that shows the page; a named item only in
  // the dialog its name says.
  DialogItemState* state = nullptr;
  std::vector<DialogInstance*> shown = {dialog};
  for (DialogInstance* page : host_.dialogs().pagesOf(dialog->instance)) shown.push_back(page);
  for (DialogInstance* d : shown) {
    if (owner != nullptr && d->tpl != owner) continue;
    if ((state = d->item(item)) != nullptr) {
      dialog = d;
      break;
    }
  }
  if (state == nullptr) {
    if (owner != nullptr) {
      return fail(c, c.args[0] + " is an item of dialog " + std::to_string(owner->resource) +
                         ", not of the open " + std::to_string(dialog->tpl->resource));
    }
    return fail(c, "dialog " + std::to_string(dialog->tpl->resource) + " has no item " + c.args[0]);
  }
  if (!state->enabled) return fail(c, "item " + c.args[0] + " is disabled");
  const std::string& n = c.name;
  if (n == "set") {
    state->text = c.args.size() > 1 ? c.args[1] : "";
    host_.sendDialogEvent(*dialog, kDialogTextChanged, item, -1);
    return true;
  }
  if (n == "check") {
    state->checked = c.args[1] == "1";
    host_.sendDialogEvent(*dialog, kDialogItemHit, item, -1);
    return true;
  }
  if (n == "press") {
    host_.sendDialogEvent(*dialog, kDialogItemHit, item, -1);
    return true;
  }
  // pick / dpick: a row by number or by its text.
  // The number parse writes 0 for a text; a text that matches no row must stay "no row".
  long row = -1;
  if (!ParseInt(c.args[1], &row)) {
    row = -1;
    for (size_t r = 0; r < state->rows.size(); ++r) {
      const std::string& text = state->rows[r];
      // The whole row, its first column, or its last (a story palette row's headline).
      if (text == c.args[1] || text.substr(0, text.find('\t')) == c.args[1] ||
          (text.find('\t') != std::string::npos && text.substr(text.rfind('\t') + 1) == c.args[1])) {
        row = static_cast<long>(r);
        break;
      }
    }
  }
  if (row < 0 || row >= static_cast<long>(state->rows.size())) {
    return fail(c, "item " + c.args[0] + " has no row " + c.args[1] + " (" +
                       std::to_string(state->rows.size()) + " rows)");
  }
  state->click(static_cast<int32_t>(row));
  host_.sendDialogEvent(*dialog, n == "dpick" ? kDialogItemDoubleHit : kDialogItemHit, item,
                        static_cast<int32_t>(row));
  return true;
}

void Session::sendRawMessage(uint32_t message, uint32_t wParam, int32_t x, int32_t y) {
  FolioEventRecord record{};
  record.event = kEventRawMessage;
  record.row = -1;
  record.message.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(platform::MainWindow()));
  record.message.message = message;
  record.message.wParam = wParam;
  record.message.lParam = static_cast<uint32_t>((y & 0xFFFF) << 16 | (x & 0xFFFF));
  record.message.time = static_cast<uint32_t>(platform::NowMillis());
  record.message.pointX = x;
  record.message.pointY = y;
  host_.events().dispatch(&record);
}

namespace {

// "Ctrl+Shift+F2" into the key and its modifiers (virtual keys); false with the reason.
bool ParseKey(const std::string& text, bool keyWanted, int* vk, std::vector<int>* modifiers, std::string* why) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : text) {
    if (ch == '+') {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  *vk = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (i + 1 < parts.size() || !keyWanted) {
      if (p == "Ctrl")
        modifiers->push_back(VK_CONTROL);
      else if (p == "Shift")
        modifiers->push_back(VK_SHIFT);
      else if (p == "Alt")
        modifiers->push_back(VK_MENU);
      else
        return *why = "unknown modifier " + p, false;
      continue;
    }
    for (const auto& k : kKeys) {
      if (p == k.name) *vk = k.vk;
    }
    if (*vk == 0 && p.size() == 1 && std::isalnum(static_cast<unsigned char>(p[0]))) {
      *vk = std::toupper(static_cast<unsigned char>(p[0]));
    }
    if (*vk == 0) return *why = "unknown key " + p, false;
  }
  return true;
}

// The mouse messages' key flags (wParam).
constexpr uint32_t kMouseButton = 0x0001, kMouseShift = 0x0004, kMouseCtrl = 0x0008;

bool Held(const std::vector<int>& modifiers, int vk) {
  return std::find(modifiers.begin(), modifiers.end(), vk) != modifiers.end();
}

}  // namespace

bool Session::doKey(const ScriptCommand& c) {
  int vk = 0;
  std::vector<int> modifiers;
  std::string why;
  if (!ParseKey(c.args[0], true, &vk, &modifiers, &why)) return fail(c, why);
  host_.userInput();
  Document* before = host_.workspace().front();
  const uint64_t print = before == nullptr ? 0 : Fingerprint(*before);
  for (int m : modifiers) platform::SetKeyDown(m, true);
  platform::SetKeyDown(vk, true);
  sendRawMessage(WM_KEYDOWN, static_cast<uint32_t>(vk), 0, 0);
  platform::SetKeyDown(vk, false);
  const bool plain = modifiers.empty() || (modifiers.size() == 1 && Held(modifiers, VK_SHIFT));
  // Alt+arrows nudge ten points whatever the plug-in does with Shift (its colour schemes).
  const bool wide = modifiers.size() == 1 && Held(modifiers, VK_MENU);
  Document* d = host_.workspace().front();
  const bool takenByPlugin = d != before || (d != nullptr && Fingerprint(*d) != print);
  if ((vk == VK_DELETE || vk == VK_BACK) && modifiers.empty() && host_.GetToolMode() == 0) {
    // The item tool deletes the selected item on Delete and Backspace (after the raw message).
    host_.deleteSelectionByUser();
  } else if (host_.GetToolMode() == 1 && !takenByPlugin && !Held(modifiers, VK_MENU) &&
             caretKey(vk, Held(modifiers, VK_CONTROL), Held(modifiers, VK_SHIFT))) {
    // The content tool's caret keys.
  } else if (vk >= VK_LEFT && vk <= VK_DOWN && (plain || wide) && !takenByPlugin && d != nullptr &&
             host_.GetToolMode() == 0) {
    // Arrows nudge the selection a point, ten with Shift or Alt, unless the plug-in acted on the key.
    const int32_t step = Fixed::fromPoints(Held(modifiers, VK_SHIFT) || wide ? 10 : 1);
    const int32_t dx = vk == VK_LEFT ? -step : vk == VK_RIGHT ? step : 0;
    const int32_t dy = vk == VK_UP ? -step : vk == VK_DOWN ? step : 0;
    editor_.moveSelection(*d, dx, dy, false);
  }
  sendRawMessage(WM_KEYUP, static_cast<uint32_t>(vk), 0, 0);
  platform::ReleaseAllKeys();
  return true;
}

bool Session::doClick(const ScriptCommand& c) {
  double x = 0, y = 0;
  if (!ParseDouble(c.args[0], &x) || !ParseDouble(c.args[1], &y) || !(std::fabs(x) < 32768 && std::fabs(y) < 32768))
    return fail(c, "click wants X Y in points");
  const std::string mods = c.args.size() > 2 ? c.args[2] : "";
  return mouse(c, "down", x, y, mods) && mouse(c, "up", x, y, mods);
}

bool Session::doDropStory(const ScriptCommand& c) {
  // The story palette's list, as the plug-in's dialog templates name it.
  static const char* kStoryList = "palette.stories";
  double x = 0, y = 0;
  if (!ParseDouble(c.args[1], &x) || !ParseDouble(c.args[2], &y) || !(std::fabs(x) < 32768 && std::fabs(y) < 32768))
    return fail(c, "drop-story wants points within the pages");
  ScriptCommand pick = c;
  pick.name = "pick";
  pick.args = {kStoryList, c.args[0]};
  const size_t told = messages_.size();
  if (!doDialogItem(pick)) return false;
  // The plug-in answered the pick with a message (the story could not be fetched, the palette
  // locates instead of flowing): the drop ends there, as the click would wait for that answer.
  if (messages_.size() != told) return true;
  ScriptCommand click = c;
  click.name = "click";
  click.args = {c.args[1], c.args[2]};
  return doClick(click);
}

bool Session::doMouse(const ScriptCommand& c) {
  const auto& a = c.args;
  const bool drag = c.name == "drag";
  double v[4] = {0, 0, 0, 0};
  const size_t numbers = drag ? 4 : 2;
  for (size_t i = 0; i < numbers; ++i) {
    if (!ParseDouble(a[i + (drag ? 0 : 1)], &v[i]) || !(std::fabs(v[i]) < 32768))
      return fail(c, c.name + " wants points within the pages");
  }
  const std::string mods = a.size() > numbers + (drag ? 0 : 1) ? a.back() : "";
  if (drag) return mouse(c, "down", v[0], v[1], mods) && mouse(c, "move", v[2], v[3], mods) && mouse(c, "up", v[2], v[3], mods);
  if (a[0] != "down" && a[0] != "move" && a[0] != "up") return fail(c, "mouse down, move or up");
  return mouse(c, a[0], v[0], v[1], mods);
}

bool Session::mouse(const ScriptCommand& c, const std::string& action, double x, double y, const std::string& mods) {
  int vk = 0;
  std::vector<int> modifiers;
  std::string why;
  if (!mods.empty() && !ParseKey(mods, false, &vk, &modifiers, &why)) return fail(c, why);
  const int32_t fx = Fixed::fromPoints(x), fy = Fixed::fromPoints(y);
  Document* d = host_.workspace().front();
  uint32_t flags = Held(modifiers, VK_SHIFT) ? kMouseShift : 0;
  if (Held(modifiers, VK_CONTROL)) flags |= kMouseCtrl;
  uint32_t message = WM_MOUSEMOVE;
  if (action == "down") {
    host_.userInput();
    caret_ = Caret{};
    if (d != nullptr) editor_.press(*d, host_.GetToolMode(), fx, fy, Held(modifiers, VK_SHIFT));
    // The content tool puts its caret where a text box is clicked; a drag selects from there.
    const Box* b = d == nullptr ? nullptr : d->find(d->selection());
    if (host_.GetToolMode() == 1 && b != nullptr && !b->isGroup && b->record.content == kContentText &&
        edit::BoxAt(*d, fx, fy, 0) == b->handle) {
      const int32_t at = edit::CaretAt(host_.caches(), *d, *b, fx, fy);
      caret_ = {b->handle, at, at};
      caretAnchor_ = at;
      selectingText_ = true;
    }
    message = WM_LBUTTONDOWN;
    flags |= kMouseButton;
  } else if (action == "move") {
    if (d != nullptr && editor_.dragging()) editor_.dragTo(*d, fx, fy);
    const Box* b = d == nullptr ? nullptr : d->find(caret_.box);
    if (selectingText_ && b != nullptr) {
      const int32_t at = edit::CaretAt(host_.caches(), *d, *b, fx, fy);
      caret_.start = std::min(caretAnchor_, at), caret_.end = std::max(caretAnchor_, at);
    }
    if (editor_.dragging()) flags |= kMouseButton;
  } else {
    if (d != nullptr) editor_.release(*d, fx, fy);
    selectingText_ = false;
    message = WM_LBUTTONUP;
  }
  for (int m : modifiers) platform::SetKeyDown(m, true);
  sendRawMessage(message, flags, static_cast<int32_t>(x), static_cast<int32_t>(y));
  platform::ReleaseAllKeys();
  return true;
}

}  // namespace folio::host
