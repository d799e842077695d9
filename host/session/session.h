// A session: the host and its plug-in driven by commands, from a script (`layouthost run`) or live
// from a front end (`layouthost serve`). Both read into the same commands (commands.def) and run
// them through execute().
#ifndef FOLIOSET_HOST_SESSION_SESSION_H_
#define FOLIOSET_HOST_SESSION_SESSION_H_

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/edit/editor.h"
#include "host/edit/history.h"
#include "host/loader/plugin_loader.h"
#include "host/render/page_view.h"
#include "host/services/layout_host.h"
#include "host/session/command_table.h"
#include "host/session/script.h"

namespace folio::host {

// Where a session's commands come from.
class CommandSource {
 public:
  virtual ~CommandSource() = default;
  // The next command, asked for each time the host waits for the user (also inside a modal dialog).
  // False when the input has ended.
  virtual bool next(ScriptCommand* command) = 0;
  // How the command just run went (`why` empty when it ran).
  virtual void finished(const ScriptCommand& command, bool ok, const std::string& why) {
    (void)command, (void)ok, (void)why;
  }
  // A message box nobody queued an answer for: the button (IDOK ...), or 0 for its first button.
  virtual int answerMessage(const std::string& title, const std::string& text, unsigned type) {
    (void)title, (void)text, (void)type;
    return 0;
  }
  // A script stops at its first failure; a live front end goes on.
  virtual bool stopsOnFailure() const { return true; }
};

class Session {
 public:
  // loader may be null (a host without plug-in).
  Session(LayoutHost& host, PluginLoader* loader);
  ~Session();

  // Starts the plug-in (activation, start-up, menus) and runs the script. Returns 0 when every
  // command ran and every expectation held, 1 when one failed (the transcript says which).
  int run(const std::vector<ScriptCommand>& script);
  // Starts the plug-in and runs the commands of a source until it ends.
  int run(CommandSource& source);
  // Runs one command (tests drive a session step by step). The undo step of what it changed is
  // taken before the next.
  bool execute(const ScriptCommand& command);
  const std::string& failure() const { return failure_; }
  // The script ended with `crash`: the host stops as a crash would, telling the plug-in nothing.
  bool crashed() const { return crashed_; }
  // Why the last command failed, without its line.
  const std::string& lastWhy() const { return why_; }

  LayoutHost& host() { return host_; }
  edit::Editor& editor() { return editor_; }
  edit::History& history() { return history_; }
  render::PageView& pageView() { return pageView_; }
  // The text selection `caret` set in the selected box: box 0 when none.
  struct Caret {
    BoxHandle box = 0;
    int32_t start = 0, end = 0;
  };
  Caret caret() const;
  // The end of the caret's range that stays put when Shift extends it (the other end is drawn).
  int32_t caretAnchor() const { return caretAnchor_; }
  // The last `render` command's picture, taken by whoever answers it.
  struct Picture {
    std::string png;
    int width = 0, height = 0;
    double scale = 1;  // drawn at (the scale asked for, or less for a picture too large)
  };
  Picture takePicture() { return std::exchange(picture_, Picture{}); }
  // The last `snap-preview` command's answer (where a drag would land), taken by whoever answers it.
  std::optional<edit::DragPreview> takeSnapPreview() { return std::exchange(snapPreview_, std::nullopt); }
  // A text file the plug-in asked the system's text viewer to show ("NotePad.exe" and a path: the
  // duplicate check's matter). A front end shows it in a viewer panel; headless, the transcript
  // names the file.
  struct Viewed {
    std::string path;  // as the plug-in named it (Windows path)
    std::string text;  // the file's bytes (Windows-1252), at most kMaxViewedBytes
    bool found = false, cut = false;
  };
  static constexpr size_t kMaxViewedBytes = 256 * 1024;
  std::vector<Viewed> takeViewed() { return std::exchange(viewed_, {}); }
  // The host waits for the user: the changes since the last time become an undo step.
  void checkpoint();
  // Real time passed while the host waited: periodic dialog calls and timers (see advance).
  void passTime(int64_t ms) { advance(ms); }

 private:
  void runUntil(int32_t modalInstance);
  bool fail(const ScriptCommand& command, const std::string& why);
  int answerFor(unsigned type);
  bool doMenu(const ScriptCommand& c);
  bool doDialogItem(const ScriptCommand& c);
  bool doKey(const ScriptCommand& c);
  bool doClick(const ScriptCommand& c);
  // A story palette row dropped on the page (drop-story ROW X Y): the row picked and the page
  // clicked there, as the desktop's pick and click, in one command and so one undo step.
  bool doDropStory(const ScriptCommand& c);
  bool doMouse(const ScriptCommand& c);
  // The first box whose plug-in record names the element (and the story code, when given) of the
  // command's arguments from `first` on.
  Box* findTagged(const ScriptCommand& c, size_t first);
  bool doSelect(const ScriptCommand& c, bool wholeGroup = false);
  // select-box ID: the box of that stored id itself, as the model and `dump boxes` name it (a story
  // editor's part).
  bool doSelectBox(const ScriptCommand& c);
  // The item tool's double-click inside a group (select-inside X Y) and the way back (select-outer).
  bool doSelectAt(const ScriptCommand& c);
  bool doResize(const ScriptCommand& c);
  bool doBox(const ScriptCommand& c);
  bool doTagOrGroup(const ScriptCommand& c);
  bool doEdit(const ScriptCommand& c);
  bool doText(const ScriptCommand& c);
  bool doExpect(const ScriptCommand& c);
  bool doDump(const ScriptCommand& c);
  bool doExport(const ScriptCommand& c);
  // render PAGE SCALE [T L B R] of the front document; render-document NAME PAGE SCALE: a page of
  // another open document drawn whole (a facing page shown beside the one in front).
  bool doRender(const ScriptCommand& c);
  bool doSnapPreview(const ScriptCommand& c);
  bool doRevert(const ScriptCommand& c);
  // open, new, front, save, save-held, close.
  bool doDocument(const ScriptCommand& c, Command id);
  void sendRawMessage(uint32_t message, uint32_t wParam, int32_t x, int32_t y);
  // The pointer at a point with modifiers held: raw messages for the plug-in, the editor's action.
  bool mouse(const ScriptCommand& c, const std::string& action, double x, double y, const std::string& mods);
  // A caret keystroke in the selected text (Backspace, Delete, Enter; arrows, Home, End, by word with
  // Ctrl, extending the selection with Shift): true when it was taken.
  bool caretKey(int vk, bool ctrl, bool shift);
  // select-text word|paragraph: the word or paragraph around the caret (a double or triple click).
  bool doSelectText(const ScriptCommand& c);
  // copy-text: the selected text kept on the host's own clipboard with its local styles; paste-text
  // TEXT: TEXT typed at the caret as one step, with those styles when it is the text copied last (a
  // browser's clipboard carries the plain text between boxes, the host the styles).
  bool doClipboard(const ScriptCommand& c);
  void tickDialogs(int count);
  void advance(int64_t ms);

  LayoutHost& host_;
  PluginLoader* loader_;
  CommandSource* source_ = nullptr;
  bool failed_ = false;
  bool crashed_ = false;
  std::string failure_;
  std::string why_;
  std::deque<std::string> answers_;
  std::vector<Viewed> viewed_;
  struct Shown {
    std::string title, text;
  };
  std::vector<Shown> messages_;  // shown since the last `expect message`
  // Each box's text and styles at its last `dump text`.
  std::map<BoxHandle, std::string> dumpedTexts_;
  // The front document's file text at the last `dump document`.
  std::string dumpedDocument_;
  edit::Editor editor_;
  edit::History history_;
  render::PageView pageView_;
  Caret caret_;
  // Keys typed at a caret, one character a command: the keys of one word (and the space after it),
  // typed without a pause, are one undo step.
  static constexpr int64_t kTypingPauseMs = 1500;
  struct TypingRun {
    BoxHandle box = 0;
    int32_t end = -1;       // where the caret was left
    bool wordEnded = true;  // the last key ended a word
    int64_t atMs = 0;
  } typing_;
  struct Clip {
    std::string chars;
    std::vector<text::CharAttrs> attrs;
  } clip_;
  bool typingContinues_ = false;  // the last command's change goes on the last undo step
  int32_t caretAnchor_ = 0;     // where a text selection by the mouse started
  bool selectingText_ = false;  // the button is down in a text box with the content tool
  Picture picture_;
  std::optional<edit::DragPreview> snapPreview_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_SESSION_H_
