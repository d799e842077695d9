#include "host/session/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "host/render/spacing.h"
#include "platform/control.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio::host {

namespace {

std::string AnswerName(int answer) {
  switch (answer) {
    case IDOK:
      return "OK";
    case IDCANCEL:
      return "Cancel";
    case IDYES:
      return "Yes";
    case IDNO:
      return "No";
    default:
      return std::to_string(answer);
  }
}

bool ParseInt(const std::string& text, long* value) {
  char* end = nullptr;
  *value = std::strtol(text.c_str(), &end, 10);
  return !text.empty() && end != nullptr && *end == '\0';
}

bool ParseDouble(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0';
}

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

// The printable texts of a plug-in record: every run of two or more printable characters that
// starts at a zero byte boundary, with its offset.
std::string RecordTexts(const std::vector<char>& bytes) {
  std::string out;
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
    if (printable && i < bytes.size()) {
      out +=
          " " + std::to_string(start) + ":" + Transcript::quote(std::string(bytes.data() + start, i - start));
    }
  }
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

struct KeyName {
  const char* name;
  int vk;
};
const KeyName kKeys[] = {
    {"F1", 0x70},   {"F2", 0x71},     {"F3", 0x72},        {"F4", 0x73},    {"F5", 0x74},
    {"F6", 0x75},   {"F7", 0x76},     {"F8", 0x77},        {"F9", 0x78},    {"F10", 0x79},
    {"F11", 0x7A},  {"F12", 0x7B},    {"Left", 0x25},      {"Up", 0x26},    {"Right", 0x27},
    {"Down", 0x28}, {"Delete", 0x2E}, {"Backspace", 0x08}, {"Enter", 0x0D}, {"Escape", 0x1B},
    {"Tab", 0x09},  {"Space", 0x20},
};

}  // namespace

Session::Session(LayoutHost& host, PluginLoader* loader) : host_(host), loader_(loader) {
  platform::SetMessageBoxSink([this](const std::string& text, const std::string& title, unsigned type) {
    int answer = answerFor(type);
    messages_.push_back({title, text});
    host_.transcript().line("message " + Transcript::quote(title) + " " + Transcript::quote(text) + " -> " +
                            AnswerName(answer));
    return answer;
  });
  platform::SetProcessSink(
      [this](const std::string& application, const std::string& commandLine, bool started) {
        std::string shown = application.empty() ? commandLine : application;
        host_.transcript().line("process " + Transcript::quote(shown) + (started ? "" : " (not started)"));
      });
  host_.setModalLoop([this](int32_t instance) { runUntil(instance); });
}

Session::~Session() {
  platform::SetMessageBoxSink(nullptr);
  platform::SetProcessSink(nullptr);
  host_.setModalLoop(nullptr);
}

int Session::answerFor(unsigned type) {
  unsigned buttons = type & 0xF;
  int first = buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
  if (answers_.empty()) return first;
  std::string a = answers_.front();
  answers_.pop_front();
  if (a == "Yes") return IDYES;
  if (a == "No") return IDNO;
  if (a == "Cancel") return IDCANCEL;
  return IDOK;
}

bool Session::fail(const ScriptCommand& command, const std::string& why) {
  failed_ = true;
  failure_ = "line " + std::to_string(command.line) + ": " + why;
  host_.transcript().line("FAILED " + failure_);
  return false;
}

int Session::run(const std::vector<ScriptCommand>& script) {
  script_ = &script;
  next_ = 0;
  if (loader_ != nullptr) {
    loader_->start();
    if (!failed_) loader_->buildMenus();
  }
  runUntil(0);
  return failed_ ? 1 : 0;
}

void Session::runUntil(int32_t modalInstance) {
  while (!failed_ && script_ != nullptr && next_ < script_->size()) {
    if (modalInstance != 0 && !host_.IsDialogOpen(modalInstance)) return;
    const ScriptCommand& command = (*script_)[next_++];
    execute(command);
  }
}

bool Session::execute(const ScriptCommand& c) {
  const auto& a = c.args;
  const std::string& n = c.name;
  if (n == "answer") {
    static const char* kAnswers[] = {"Yes", "No", "OK", "Cancel"};
    if (std::none_of(std::begin(kAnswers), std::end(kAnswers), [&](const char* k) { return a[0] == k; })) {
      return fail(c, "answer must be Yes, No, OK or Cancel");
    }
    answers_.push_back(a[0]);
    return true;
  }
  if (n == "echo") {
    host_.transcript().line(c.rest);
    return true;
  }
  if (n == "menu") return doMenu(c);
  if (n == "dialog") {
    DialogInstance* top = host_.dialogs().top();
    long id = 0;
    if (!ParseInt(a[0], &id)) return fail(c, "dialog wants a resource id");
    if (top == nullptr) return fail(c, "no dialog is open (expected " + a[0] + ")");
    if (top->tpl->resource != id) {
      return fail(c, "dialog " + std::to_string(top->tpl->resource) + " is open, not " + a[0]);
    }
    return true;
  }
  if (n == "set" || n == "pick" || n == "dpick" || n == "check" || n == "press") return doDialogItem(c);
  if (n == "key") return doKey(c);
  if (n == "click") return doClick(c);
  if (n == "select") return doSelect(c);
  if (n == "select-group") return doSelect(c, true);
  if (n == "resize") return doResize(c);
  // The tool the user holds: 0 the item tool (its Delete deletes the selected box), 1 the content
  // tool (as a story flow leaves it).
  if (n == "tool") {
    long mode = 0;
    if (!ParseInt(a[0], &mode) || mode < 0 || mode > 1) return fail(c, "tool wants 0 (item) or 1 (content)");
    host_.SetToolMode(static_cast<int32_t>(mode));
    return true;
  }
  if (n == "deselect") {
    host_.SelectBox(0);
    return true;
  }
  if (n == "tag" || n == "group") return doTagOrGroup(c);
  if (n == "idle") {
    long count = 0;
    if (!ParseInt(a[0], &count) || count < 0 || count > 1'000'000) return fail(c, "idle wants a count");
    tickDialogs(static_cast<int>(count));
    // Going idle, the host lets plug-ins check the boxes of the front document (event 56).
    if (!failed_) host_.events().dispatchSimple(kEventAdBoxesCheck);
    return true;
  }
  if (n == "advance") {
    double seconds = 0;
    // A day at most: the clock counts milliseconds in 64 bits and timers fire once per step.
    if (!ParseDouble(a[0], &seconds) || !(seconds >= 0 && seconds <= 86400)) return fail(c, "advance wants seconds");
    advance(static_cast<int64_t>(seconds * 1000));
    return true;
  }
  if (n == "open") {
    if (!host_.OpenDocument(a[0].c_str())) return fail(c, "cannot open " + a[0]);
    return true;
  }
  if (n == "new") {
    double w = 0, h = 0, pages = 1;
    if (!ParseDouble(a[0], &w) || !ParseDouble(a[1], &h) || !(w < 32768 && h < 32768) ||
        (a.size() == 3 && (!ParseDouble(a[2], &pages) || !(pages >= 1 && pages <= 32767))) ||
        !PageStackFits(Fixed::fromPoints(w), Fixed::fromPoints(h), static_cast<int32_t>(pages))) {
      return fail(c, "new wants WIDTH HEIGHT [PAGES] in points");
    }
    Document& d = host_.newDocument(Fixed::fromPoints(w), Fixed::fromPoints(h), static_cast<int16_t>(pages));
    host_.transcript().line("document new " + Transcript::quote(d.name()));
    return true;
  }
  if (n == "box") return doBox(c);
  if (n == "type") {
    BoxHandle box = host_.GetCurrentBox();
    if (box == 0) return fail(c, "no box is selected");
    int32_t length = host_.GetTextLength(box);
    host_.SetTextSelection(box, length, length);
    if (!host_.InsertText(box, c.rest.c_str())) return fail(c, "the selected box takes no text");
    return true;
  }
  if (n == "paragraph") {
    BoxHandle box = host_.GetCurrentBox();
    if (box == 0) return fail(c, "no box is selected");
    int32_t length = host_.GetTextLength(box);
    host_.SetTextSelection(box, length, length);
    if (!host_.InsertText(box, "\r")) return fail(c, "the selected box takes no text");
    return true;
  }
  if (n == "import-text") {
    BoxHandle box = host_.GetCurrentBox();
    if (box == 0) return fail(c, "no box is selected");
    if (!host_.ImportTextFile(box, a[0].c_str())) return fail(c, "cannot import " + a[0]);
    return true;
  }
  if (n == "import-picture") {
    BoxHandle box = host_.GetCurrentBox();
    if (box == 0) return fail(c, "no box is selected");
    if (!host_.ImportPicture(box, a[0].c_str())) return fail(c, "cannot import picture " + a[0]);
    return true;
  }
  if (n == "save") {
    Document* d = host_.workspace().front();
    if (d == nullptr) return fail(c, "no document is open");
    if (a.empty() && !d->path().empty()) {
      // The host's own save command.
      if (!host_.SaveFrontDocument()) return fail(c, "cannot save " + d->path());
      return true;
    }
    std::string path = a.empty() ? "c:\\" + d->name() + ".lyd" : a[0];
    if (!host_.SaveFrontDocumentAs(path.c_str())) return fail(c, "cannot save " + path);
    return true;
  }
  if (n == "close") {
    if (!host_.CloseFrontDocument()) return fail(c, "no document is open");
    return true;
  }
  if (n == "front") {
    for (const auto& d : host_.workspace().documents()) {
      if (d->name() == a[0]) {
        host_.bringToFront(d.get());
        return true;
      }
    }
    return fail(c, "no open document is named " + a[0]);
  }
  if (n == "revert") {
    std::string error;
    if (!host_.revertFrontDocument(&error)) return fail(c, "cannot revert: " + error);
    return true;
  }
  if (n == "export") return doExport(c);
  if (n == "expect") return doExpect(c);
  if (n == "dump") return doDump(c);
  return fail(c, "unknown command " + n);
}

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
  long item = 0;
  if (!ParseInt(c.args[0], &item)) return fail(c, "an item id is a number");
  DialogItemState* state = dialog->item(static_cast<int32_t>(item));
  // An item of a tab page is reached through the dialog that shows the page.
  for (DialogInstance* page : host_.dialogs().pagesOf(dialog->instance)) {
    if (state != nullptr) break;
    if ((state = page->item(static_cast<int32_t>(item))) != nullptr) dialog = page;
  }
  if (state == nullptr) {
    return fail(c, "dialog " + std::to_string(dialog->tpl->resource) + " has no item " + c.args[0]);
  }
  if (!state->enabled) return fail(c, "item " + c.args[0] + " is disabled");
  const std::string& n = c.name;
  if (n == "set") {
    state->text = c.args.size() > 1 ? c.args[1] : "";
    host_.sendDialogEvent(*dialog, kDialogTextChanged, static_cast<int32_t>(item), -1);
    return true;
  }
  if (n == "check") {
    state->checked = c.args[1] == "1";
    host_.sendDialogEvent(*dialog, kDialogItemHit, static_cast<int32_t>(item), -1);
    return true;
  }
  if (n == "press") {
    host_.sendDialogEvent(*dialog, kDialogItemHit, static_cast<int32_t>(item), -1);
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
  host_.sendDialogEvent(*dialog, n == "dpick" ? kDialogItemDoubleHit : kDialogItemHit,
                        static_cast<int32_t>(item), static_cast<int32_t>(row));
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

bool Session::doKey(const ScriptCommand& c) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : c.args[0]) {
    if (ch == '+') {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  int vk = 0;
  std::vector<int> modifiers;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (i + 1 < parts.size()) {
      if (p == "Ctrl")
        modifiers.push_back(VK_CONTROL);
      else if (p == "Shift")
        modifiers.push_back(VK_SHIFT);
      else if (p == "Alt")
        modifiers.push_back(VK_MENU);
      else
        return fail(c, "unknown modifier " + p);
      continue;
    }
    for (const auto& k : kKeys) {
      if (p == k.name) vk = k.vk;
    }
    if (vk == 0 && p.size() == 1 && std::isalnum(static_cast<unsigned char>(p[0]))) {
      vk = std::toupper(static_cast<unsigned char>(p[0]));
    }
    if (vk == 0) return fail(c, "unknown key " + p);
  }
  host_.userInput();
  for (int m : modifiers) platform::SetKeyDown(m, true);
  platform::SetKeyDown(vk, true);
  sendRawMessage(WM_KEYDOWN, static_cast<uint32_t>(vk), 0, 0);
  platform::SetKeyDown(vk, false);
  // The item tool deletes the selected item on Delete and Backspace (after the raw message).
  if ((vk == VK_DELETE || vk == VK_BACK) && modifiers.empty() && host_.GetToolMode() == 0) {
    host_.deleteSelectionByUser();
  }
  sendRawMessage(WM_KEYUP, static_cast<uint32_t>(vk), 0, 0);
  platform::ReleaseAllKeys();
  return true;
}

bool Session::doClick(const ScriptCommand& c) {
  double x = 0, y = 0;
  if (!ParseDouble(c.args[0], &x) || !ParseDouble(c.args[1], &y) || !(std::fabs(x) < 32768 && std::fabs(y) < 32768))
    return fail(c, "click wants X Y in points");
  host_.userInput();
  // The item tool selects what lies under the pointer: the topmost box, as its outermost group.
  if (Document* d = host_.workspace().front()) {
    int32_t fx = Fixed::fromPoints(x), fy = Fixed::fromPoints(y);
    BoxHandle hit = 0;
    for (const auto& b : d->boxes()) {
      if (b->isGroup) continue;
      const FolioBoxRecord& r = b->record;
      if (fy >= std::min(r.top, r.bottom) && fy <= std::max(r.top, r.bottom) &&
          fx >= std::min(r.left, r.right) && fx <= std::max(r.left, r.right)) {
        hit = b->handle;
      }
    }
    d->select(hit == 0 ? 0 : d->outermost(hit));
  }
  sendRawMessage(WM_LBUTTONDOWN, 0, static_cast<int32_t>(x), static_cast<int32_t>(y));
  sendRawMessage(WM_LBUTTONUP, 0, static_cast<int32_t>(x), static_cast<int32_t>(y));
  return true;
}

Box* Session::findTagged(const ScriptCommand& c, size_t first) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return nullptr;
  auto lower = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return s;
  };
  // Boxes are found by the element name and story code of their plug-in record (offsets 8 and 40).
  auto field = [](const std::vector<char>& bytes, size_t offset, size_t size) {
    if (bytes.size() < offset + 1) return std::string();
    size_t end = std::min(bytes.size(), offset + size);
    std::string s(bytes.data() + offset, end - offset);
    return s.substr(0, s.find('\0'));
  };
  const std::string& element = c.args[first];
  const size_t codeAt = first + 1;
  for (const auto& b : d->boxes()) {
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

bool Session::doResize(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  double height = 0;
  if (!ParseDouble(c.args.back(), &height) || height <= 0) return fail(c, "resize wants a height in points");
  ScriptCommand tagged = c;
  tagged.args.pop_back();
  Box* b = findTagged(tagged, 0);
  if (b == nullptr || b->isGroup) return fail(c, "no box is tagged " + tagged.args[0]);
  // The bottom handle dragged: the top stays, the group's bounds follow.
  b->record.bottom = b->record.top + Fixed::fromPoints(height);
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
    std::memcpy(record.data() + 8, c.args[0].data(), std::min<size_t>(c.args[0].size(), 31));
    if (c.args.size() == 2)
      std::memcpy(record.data() + 40, c.args[1].data(), std::min<size_t>(c.args[1].size(), 31));
    b->data[{kScopeContent, FOLIO_DATA_KEY}] = record;
    d->setDirty(true);
    return true;
  }
  std::vector<BoxHandle> members;
  for (const std::string& word : c.args) {
    long id = 0;
    Box* b = ParseInt(word, &id) ? d->findByStoredId(static_cast<int32_t>(id)) : nullptr;
    if (b == nullptr) return fail(c, "no box has the id " + word);
    members.push_back(d->outermost(b->handle));
  }
  if (host_.GroupBoxes(members.data(), static_cast<int32_t>(members.size())) == 0)
    return fail(c, "the boxes could not be grouped");
  return true;
}

bool Session::doBox(const ScriptCommand& c) {
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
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
    if (!ParseDouble(c.args[static_cast<size_t>(i) + 1], &v[i]))
      return fail(c, "box wants T L B R in points");
  }
  FolioBoxRecord* record = host_.NewBoxRecord(shape, content, 0);
  record->top = Fixed::fromPoints(v[0]);
  record->left = Fixed::fromPoints(v[1]);
  record->bottom = Fixed::fromPoints(v[2]);
  record->right = Fixed::fromPoints(v[3]);
  BoxHandle box = host_.CreateBox(record, 0, 0, 1);
  host_.ReleaseBoxRecord(record, 1);
  if (box == 0) return fail(c, "the box could not be made");
  return true;
}

bool Session::doExport(const ScriptCommand& c) {
  static const std::pair<const char*, int32_t> kinds[] = {
      {"png", kExportPng}, {"pdf", kExportPdf}, {"eps", kExportEps}, {"bmp", kExportBmp8}};
  int32_t kind = 0;
  for (const auto& k : kinds) {
    if (c.args[0] == k.first) kind = k.second;
  }
  if (kind == 0) return fail(c, "export kind is png, pdf, eps or bmp");
  double scale = 1.0;
  if (c.args.size() >= 3 && (!ParseDouble(c.args[2], &scale) || scale <= 0)) return fail(c, "bad scale");
  long page = 1;
  if (c.args.size() == 4 && (!ParseInt(c.args[3], &page) || page < 1)) return fail(c, "bad page");
  if (!host_.ExportPage(static_cast<int16_t>(page), kind, c.args[1].c_str(), scale)) {
    return fail(c, "export to " + c.args[1] + " failed");
  }
  host_.transcript().line("export " + c.args[0] + " " + Transcript::quote(c.args[1]));
  return true;
}

bool Session::doExpect(const ScriptCommand& c) {
  const auto& a = c.args;
  if (a[0] == "message") {
    if (a.size() != 3) return fail(c, "expect message \"TITLE\" \"TEXT\"");
    for (const auto& m : messages_) {
      if (m.title == a[1] && m.text == a[2]) {
        messages_.clear();
        return true;
      }
    }
    std::string seen = messages_.empty() ? "none"
                                         : Transcript::quote(messages_.back().title) + " " +
                                               Transcript::quote(messages_.back().text);
    return fail(c, "expected message " + Transcript::quote(a[1]) + " " + Transcript::quote(a[2]) +
                       ", last seen " + seen);
  }
  if (a[0] == "no-message") {
    if (!messages_.empty()) return fail(c, "unexpected message " + Transcript::quote(messages_.back().text));
    return true;
  }
  if (a[0] == "file" || a[0] == "no-file") {
    if (a.size() != 2) return fail(c, "expect file PATH");
    struct stat st {};
    bool exists = ::stat(platform::MapPath(a[1]).c_str(), &st) == 0;
    if (exists != (a[0] == "file")) return fail(c, a[1] + (exists ? " exists" : " does not exist"));
    return true;
  }
  if (a[0] == "dialog") {
    if (a.size() != 2) return fail(c, "expect dialog ID|none");
    DialogInstance* top = host_.dialogs().top();
    if (a[1] == "none")
      return top == nullptr ? true : fail(c, "dialog " + std::to_string(top->tpl->resource) + " is open");
    if (top == nullptr || std::to_string(top->tpl->resource) != a[1])
      return fail(c, "dialog " + a[1] + " is not open");
    return true;
  }
  if (a[0] == "transcript") {
    if (a.size() != 2) return fail(c, "expect transcript \"TEXT\"");
    for (const auto& l : host_.transcript().lines()) {
      if (l.find(a[1]) != std::string::npos) return true;
    }
    return fail(c, "no transcript line holds " + Transcript::quote(a[1]));
  }
  if (a[0] == "menu" || a[0] == "no-menu") {
    if (a.size() != 2) return fail(c, "expect menu \"TEXT\"");
    std::vector<const platform::MenuEntry*> found;
    std::function<void(const std::vector<platform::MenuEntry>&)> walk = [&](const auto& entries) {
      for (const auto& e : entries) {
        if (e.text == a[1]) found.push_back(&e);
        walk(e.items);
      }
    };
    walk(platform::MenuBar());
    if (found.empty() == (a[0] == "menu"))
      return fail(c, "menu " + Transcript::quote(a[1]) + (found.empty() ? " missing" : " present"));
    return true;
  }
  if (a[0] == "text" || a[0] == "no-text") {
    if (a.size() < 3 || a.size() > 4) return fail(c, "expect text ELEMENT [STORYCODE] \"TEXT\"");
    ScriptCommand tagged = c;
    tagged.args.pop_back();
    Box* b = findTagged(tagged, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + a[1]);
    bool holds = b->story.chars().find(a.back()) != std::string::npos;
    if (holds == (a[0] == "text")) return true;
    return fail(
        c, "the text of " + a[1] + (holds ? " holds " : " does not hold ") + Transcript::quote(a.back()));
  }
  if (a[0] == "same-text") {
    if (a.size() < 2 || a.size() > 3) return fail(c, "expect same-text ELEMENT [STORYCODE]");
    Box* b = findTagged(c, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + a[1]);
    auto kept = dumpedTexts_.find(b->handle);
    if (kept == dumpedTexts_.end()) return fail(c, "the text of " + a[1] + " was not dumped before");
    const std::string now = StyledText(b->story);
    if (now == kept->second) return true;
    size_t at = 0;
    while (at < now.size() && at < kept->second.size() && now[at] == kept->second[at]) ++at;
    return fail(c, "the text of " + a[1] + " differs from its dump from character " + std::to_string(at / 2));
  }
  return fail(c, "unknown expectation " + a[0]);
}

bool Session::doDump(const ScriptCommand& c) {
  Transcript& t = host_.transcript();
  if (c.args[0] == "menus") {
    std::vector<platform::MenuEntry> bar = platform::MenuBar();
    if (bar.empty()) t.line("menu bar empty");
    PrintMenus(t, bar, 0);
    return true;
  }
  if (c.args[0] == "spacing") {  // the typography report of the front document
    Document* d = host_.workspace().front();
    for (const std::string& l : d ? SpacingReport(host_.caches(), *d) : std::vector<std::string>{"no document"})
      t.line(l);
    return true;
  }
  if (c.args[0] == "text") {
    if (c.args.size() < 2) return fail(c, "dump text ELEMENT [STORYCODE]");
    Box* b = findTagged(c, 1);
    if (b == nullptr) return fail(c, "no box is tagged " + c.args[1]);
    dumpedTexts_[b->handle] = StyledText(b->story);
    t.line("text " + std::to_string(b->storedId) + " length " + std::to_string(b->story.size()) + " " +
           Transcript::quote(b->story.chars()));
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
    for (const auto& [key, bytes] : d->data()) {
      docLine += " data " + FourCC(key) + "@4 " + std::to_string(bytes.size()) + RecordTexts(bytes);
    }
    t.line(docLine);
    for (const auto& b : d->boxes()) {
      const FolioBoxRecord& r = b->record;
      std::string kind = b->isGroup                     ? "group"
                         : r.shape == kShapeLine        ? "line"
                         : r.content == kContentText    ? "text"
                         : r.content == kContentPicture ? "picture"
                                                        : "empty";
      std::string line = "box " + std::to_string(b->storedId) + " " + kind + " [" + Points(r.top) + "," +
                         Points(r.left) + "," + Points(r.bottom) + "," + Points(r.right) + "] page " +
                         std::to_string(b->page);
      if (b->group != 0) {
        if (const Box* g = d->find(b->group)) line += " in " + std::to_string(g->storedId);
      }
      if (b->isGroup) {
        line += " members";
        for (BoxHandle m : b->members) {
          if (const Box* mb = d->find(m)) line += " " + std::to_string(mb->storedId);
        }
      }
      if (b->handle == d->selection()) line += " selected";
      if (!b->isGroup) line += Looks(*d, *b);
      if (r.content == kContentText && !b->isGroup) {
        int32_t lines = host_.GetLineCount(b->handle);
        line += " lines " + std::to_string(lines) + (host_.TextOverflows(b->handle) ? " overflow" : "");
        std::string text = b->story.chars();
        if (text.size() > 60) text = text.substr(0, 60) + "...";
        line += " text " + Transcript::quote(text);
      }
      if (!b->picture.empty()) line += " picture " + Transcript::quote(b->picture.path);
      for (const auto& [scopeKey, bytes] : b->data) {
        line +=
            " data " + FourCC(scopeKey.second) + "@" + std::to_string(scopeKey.first) + RecordTexts(bytes);
      }
      if (std::string element = Element(*b); !element.empty()) line += " tag " + Transcript::quote(element);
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
    for (DialogInstance* page : host_.dialogs().pagesOf(dialog->instance)) shown.push_back(page);
    for (DialogInstance* d : shown) {
      t.line(std::string(d == dialog ? "dialog " : "page ") + std::to_string(d->tpl->resource) + " " +
             Transcript::quote(d->tpl->title));
      for (const auto& itemTemplate : d->tpl->items) {
        const DialogItemState* s = d->item(itemTemplate.id);
        std::string line = "  item " + std::to_string(itemTemplate.id) + " " + itemTemplate.type + " " +
                           Transcript::quote(s->text);
        if (!s->enabled) line += " disabled";
        if (s->checked) line += " checked";
        t.line(line);
        for (size_t r = 0; r < s->rows.size(); ++r) {
          const bool selected = s->isSelected(static_cast<int32_t>(r));
          t.line("    row " + std::to_string(r) + (selected ? "*" : "") + " " + Transcript::quote(s->rows[r]));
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
      line += " " + (base != 0 && id >= base && id < base + FOLIO_RESERVED_IDS
                         ? "base+" + std::to_string(id - base)
                         : std::to_string(id));
    }
    t.line(line);
    return true;
  }
  return fail(c, "dump menus, boxes, dialog or events");
}

void Session::tickDialogs(int count) {
  for (int i = 0; i < count && !failed_; ++i) {
    for (DialogInstance* d : host_.dialogs().openDialogs()) {
      if (d->periodMs > 0) host_.sendDialogEvent(*d, kDialogIdle, 0, -1);
    }
  }
}

void Session::advance(int64_t ms) {
  // Time moves in steps of the shortest dialog period so periodic calls interleave with timers.
  int64_t end = platform::NowMillis() + ms;
  while (platform::NowMillis() < end && !failed_) {
    int64_t step = end - platform::NowMillis();
    for (DialogInstance* d : host_.dialogs().openDialogs()) {
      if (d->periodMs > 0) step = std::min<int64_t>(step, d->periodMs);
    }
    platform::Advance(step);
    for (DialogInstance* d : host_.dialogs().openDialogs()) {
      if (d->periodMs > 0) host_.sendDialogEvent(*d, kDialogIdle, 0, -1);
    }
  }
}

}  // namespace folio::host
