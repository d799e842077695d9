// The runner: one command at a time from a script or a live front end, through one dispatch.
#include "host/session/session.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "host/session/command_table.h"
#include "host/session/words.h"
#include "platform/control.h"
#include "sdk/fixed.h"
#include "win32/windows.h"

namespace folio::host {

namespace {

// The system's text viewer, by the name a program starts it with ("NotePad.exe", "notepad").
bool IsTextViewer(const std::string& program) {
  size_t cut = program.find_last_of("\\/:");
  std::string name = cut == std::string::npos ? program : program.substr(cut + 1);
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "notepad.exe" || lower == "notepad";
}

// The text viewer takes the rest of its command line as one file name, blanks and all (the duplicate
// check names its file unquoted: "\"NotePad.exe\" C:\WINDOWS\Temp\ piece of text5.txt").
std::string ViewerFile(const std::string& commandLine) {
  size_t i = commandLine.find_first_not_of(" \t");
  if (i == std::string::npos) return "";
  if (commandLine[i] == '"') {
    size_t close = commandLine.find('"', i + 1);
    i = close == std::string::npos ? commandLine.size() : close + 1;
  } else {
    i = commandLine.find_first_of(" \t", i);
    if (i == std::string::npos) i = commandLine.size();
  }
  std::string rest = commandLine.substr(i);
  size_t start = rest.find_first_not_of(" \t"), end = rest.find_last_not_of(" \t");
  if (start == std::string::npos) return "";
  rest = rest.substr(start, end - start + 1);
  if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
  return rest;
}

Session::Viewed ReadViewed(const std::string& windowsPath) {
  Session::Viewed viewed;
  viewed.path = windowsPath;
  std::string path = platform::MapPath(windowsPath);
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) return viewed;
  viewed.found = true;
  viewed.text.resize(Session::kMaxViewedBytes + 1);
  in.read(viewed.text.data(), static_cast<std::streamsize>(viewed.text.size()));
  viewed.text.resize(static_cast<size_t>(in.gcount()));
  if (viewed.text.size() > Session::kMaxViewedBytes) {
    viewed.text.resize(Session::kMaxViewedBytes);
    viewed.cut = true;
  }
  return viewed;
}

}  // namespace

Session::Session(LayoutHost& host, PluginLoader* loader) : host_(host), loader_(loader) {
  platform::SetMessageBoxSink([this](const std::string& text, const std::string& title, unsigned type) {
    int answer = 0;
    if (answers_.empty() && source_ != nullptr) answer = source_->answerMessage(title, text, type);
    if (answer == 0) answer = answerFor(type);
    messages_.push_back({title, text});
    host_.transcript().line("message " + Transcript::quote(title) + " " + Transcript::quote(text) + " -> " +
                            AnswerName(answer));
    return answer;
  });
  platform::SetProcessSink(
      [this](const std::string& application, const std::string& commandLine, bool started) {
        std::string shown = application.empty() ? commandLine : application;
        std::string file;
        if (IsTextViewer(shown)) {
          file = ViewerFile(commandLine);
          if (!file.empty()) viewed_.push_back(ReadViewed(file));
        }
        host_.transcript().line("process " + Transcript::quote(shown) +
                                (file.empty() ? "" : " " + Transcript::quote(file)) +
                                (started ? "" : " (not started)"));
      });
  host_.setModalLoop([this](int32_t instance) { runUntil(instance); });
}

Session::~Session() {
  platform::SetMessageBoxSink(nullptr);
  platform::SetProcessSink(nullptr);
  host_.setModalLoop(nullptr);
}

int Session::answerFor(unsigned type) {
  // No answer queued: the box's default button, as a user pressing Enter gives it.
  if (answers_.empty()) return platform::MessageBoxDefault(type);
  std::string a = answers_.front();
  answers_.pop_front();
  if (a == "Yes") return IDYES;
  if (a == "No") return IDNO;
  if (a == "Cancel") return IDCANCEL;
  return IDOK;
}

bool Session::fail(const ScriptCommand& command, const std::string& why) {
  why_ = why;
  failure_ = "line " + std::to_string(command.line) + ": " + why;
  // A live front end hears of a failure in the command's answer; the session goes on.
  if (source_ != nullptr && !source_->stopsOnFailure()) return false;
  failed_ = true;
  host_.transcript().line("FAILED " + failure_);
  return false;
}

namespace {

// A script's lines, one after the other.
class ScriptSource : public CommandSource {
 public:
  explicit ScriptSource(const std::vector<ScriptCommand>& script) : script_(script) {}
  bool next(ScriptCommand* command) override {
    if (next_ >= script_.size()) return false;
    *command = script_[next_++];
    return true;
  }

 private:
  const std::vector<ScriptCommand>& script_;
  size_t next_ = 0;
};

}  // namespace

int Session::run(const std::vector<ScriptCommand>& script) {
  ScriptSource source(script);
  return run(source);
}

int Session::run(CommandSource& source) {
  source_ = &source;
  if (loader_ != nullptr) {
    loader_->start();
    if (!failed_) loader_->buildMenus();
  }
  runUntil(0);
  checkpoint();
  source_ = nullptr;
  return failed_ ? 1 : 0;
}

void Session::checkpoint() {
  // A drag is one step however many moves it takes; a word typed a key at a time is one step too.
  if (editor_.dragging()) return;
  history_.checkpoint(host_.workspace(), typingContinues_ ? host_.workspace().front() : nullptr);
  pageView_.keepDocuments(host_.workspace());
  typingContinues_ = false;
}

void Session::runUntil(int32_t modalInstance) {
  while (!failed_ && !crashed_ && source_ != nullptr) {
    if (modalInstance != 0 && !host_.IsDialogOpen(modalInstance)) return;
    // Between commands and outside every modal dialog nobody waits on a closed dialog any more.
    if (modalInstance == 0) host_.dialogs().forgetClosed();
    checkpoint();
    ScriptCommand command;
    if (!source_->next(&command)) return;
    why_.clear();
    const bool ok = execute(command);
    source_->finished(command, ok, ok ? std::string() : why_);
  }
}

namespace {

// Anything else the user does between two keys ends the word being typed (the hands' commands that
// go on typing, pictures asked for and time passing do not: a pause ends it by its length).
bool EndsTyping(Command id) {
  switch (id) {
    case Command::kAnswer:
    case Command::kEcho:
    case Command::kMenu:
    case Command::kDialog:
    case Command::kSet:
    case Command::kPick:
    case Command::kDoublePick:
    case Command::kCheck:
    case Command::kPress:
    case Command::kKey:
    case Command::kClick:
    case Command::kDropStory:
    case Command::kType:
    case Command::kRender:
    case Command::kRenderDocument:
    case Command::kState:
    case Command::kSnapPreview:
    case Command::kIdle:
    case Command::kAdvance:
      return false;
    default:
      return true;
  }
}

// A box selected anew has no caret in it until one is put there.
bool SelectsAnew(Command id) {
  return id == Command::kSelect || id == Command::kSelectGroup || id == Command::kDeselect ||
         id == Command::kSelectInside || id == Command::kSelectOuter || id == Command::kSelectBox;
}

}  // namespace

bool Session::execute(const ScriptCommand& c) {
  const auto& a = c.args;
  const CommandForm* form = FindCommand(c.name);
  if (form == nullptr) return fail(c, "unknown command " + c.name);
  if (EndsTyping(form->id)) typing_ = TypingRun{};
  if (SelectsAnew(form->id)) caret_ = Caret{};
  switch (form->id) {
    case Command::kAnswer: {
      static const char* kAnswers[] = {"Yes", "No", "OK", "Cancel"};
      if (std::none_of(std::begin(kAnswers), std::end(kAnswers), [&](const char* k) { return a[0] == k; }))
        return fail(c, "answer must be Yes, No, OK or Cancel");
      answers_.push_back(a[0]);
      return true;
    }
    case Command::kEcho:
      host_.transcript().line(c.rest);
      return true;
    case Command::kMenu:
      return doMenu(c);
    case Command::kDialog: {
      DialogInstance* top = host_.dialogs().top();
      int32_t id = 0;
      std::string why;
      if (!host_.dialogs().resourceOf(a[0], &id, &why)) return fail(c, why);
      if (top == nullptr) return fail(c, "no dialog is open (expected " + a[0] + ")");
      if (top->tpl->resource != id) return fail(c, "dialog " + std::to_string(top->tpl->resource) + " is open, not " + a[0]);
      return true;
    }
    case Command::kSet:
    case Command::kPick:
    case Command::kDoublePick:
    case Command::kCheck:
    case Command::kPress:
      return doDialogItem(c);
    case Command::kKey:
      return doKey(c);
    case Command::kClick:
      return doClick(c);
    case Command::kDropStory:
      return doDropStory(c);
    case Command::kSelect:
      return doSelect(c);
    case Command::kSelectBox:
      return doSelectBox(c);
    case Command::kSelectGroup:
      return doSelect(c, true);
    case Command::kSelectInside:
    case Command::kSelectOuter:
      return doSelectAt(c);
    case Command::kResize:
      return doResize(c);
    case Command::kMouse:
    case Command::kDrag:
      return doMouse(c);
    case Command::kMove:
    case Command::kResizeFrom:
    case Command::kSnap:
    case Command::kUndo:
    case Command::kRedo:
      return doEdit(c);
    case Command::kCaret:
    case Command::kType:
    case Command::kParagraph:
      return doText(c);
    case Command::kSelectText:
      return doSelectText(c);
    case Command::kCopyText:
    case Command::kPasteText:
      return doClipboard(c);
    case Command::kRender:
    case Command::kRenderDocument:
      return doRender(c);
    case Command::kSnapPreview:
      return doSnapPreview(c);
    case Command::kState:
      return true;
    case Command::kTool: {
      // The tool the user holds: 0 the item tool (its Delete deletes the selected box), 1 the content
      // tool (as a story flow leaves it).
      long mode = 0;
      if (!ParseInt(a[0], &mode) || mode < 0 || mode > 1) return fail(c, "tool wants 0 (item) or 1 (content)");
      host_.SetToolMode(static_cast<int32_t>(mode));
      return true;
    }
    case Command::kDeselect:
      host_.SelectBox(0);
      return true;
    case Command::kTag:
    case Command::kGroup:
      return doTagOrGroup(c);
    case Command::kIdle: {
      long count = 0;
      if (!ParseInt(a[0], &count) || count < 0 || count > 1'000'000) return fail(c, "idle wants a count");
      tickDialogs(static_cast<int>(count));
      // Going idle, the host lets plug-ins check the boxes of the front document (event 56).
      if (!failed_) host_.events().dispatchSimple(kEventAdBoxesCheck);
      return true;
    }
    case Command::kAdvance: {
      double seconds = 0;
      // A day at most: the clock counts milliseconds in 64 bits and timers fire once per step.
      if (!ParseDouble(a[0], &seconds) || !(seconds >= 0 && seconds <= 86400)) return fail(c, "advance wants seconds");
      advance(static_cast<int64_t>(seconds * 1000));
      return true;
    }
    case Command::kBox:
      return doBox(c);
    case Command::kImportText:
    case Command::kImportPicture: {
      BoxHandle box = host_.GetCurrentBox();
      if (box == 0) return fail(c, "no box is selected");
      if (form->id == Command::kImportText && !host_.ImportTextFile(box, a[0].c_str()))
        return fail(c, "cannot import " + a[0]);
      if (form->id == Command::kImportPicture && !host_.ImportPicture(box, a[0].c_str()))
        return fail(c, "cannot import picture " + a[0]);
      return true;
    }
    case Command::kCrash:
      // Nothing after it runs, and nothing is told at the end: the pages stay as a crash leaves them.
      crashed_ = true;
      return true;
    case Command::kOpen:
    case Command::kNew:
    case Command::kFront:
    case Command::kSave:
    case Command::kSaveHeld:
    case Command::kClose:
      return doDocument(c, form->id);
    case Command::kRevert:
      return doRevert(c);
    case Command::kExport:
      return doExport(c);
    case Command::kExpect:
      return doExpect(c);
    case Command::kDump:
      return doDump(c);
  }
  return fail(c, "unknown command " + c.name);
}

bool Session::doDocument(const ScriptCommand& c, Command id) {
  const auto& a = c.args;
  if (id == Command::kOpen) {
    if (!host_.OpenDocument(a[0].c_str())) return fail(c, "cannot open " + a[0]);
    return true;
  }
  if (id == Command::kNew) {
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
  if (id == Command::kFront) {
    for (const auto& d : host_.workspace().documents()) {
      if (d->name() == a[0]) {
        host_.bringToFront(d.get());
        return true;
      }
    }
    return fail(c, "no open document is named " + a[0]);
  }
  if (id == Command::kClose) {
    if (!host_.closeFrontDocumentAskingToSave()) return fail(c, "no document is open");
    return true;
  }
  Document* d = host_.workspace().front();
  if (d == nullptr) return fail(c, "no document is open");
  if (id == Command::kSaveHeld) {
    // The front end's Save: the page is saved and stays held (the host's `save` gives it back).
    if (d->path().empty()) return fail(c, "the document has no file yet");
    if (!host_.saveFrontDocumentKeepingPage()) return fail(c, "cannot save " + d->path());
    return true;
  }
  if (a.empty() && !d->path().empty()) {
    // The host's own save command.
    if (!host_.SaveFrontDocument()) return fail(c, "cannot save " + d->path());
    return true;
  }
  std::string path = a.empty() ? "c:\\" + d->name() + ".lyd" : a[0];
  if (!host_.SaveFrontDocumentAs(path.c_str())) return fail(c, "cannot save " + path);
  return true;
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
