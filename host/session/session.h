// Runs a session script against the host and its plug-in: the host's automation interface.
#ifndef FOLIOSET_HOST_SESSION_SESSION_H_
#define FOLIOSET_HOST_SESSION_SESSION_H_

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "host/loader/plugin_loader.h"
#include "host/services/layout_host.h"
#include "host/session/script.h"

namespace folio::host {

class Session {
 public:
  // loader may be null (a host without plug-in).
  Session(LayoutHost& host, PluginLoader* loader);
  ~Session();

  // Starts the plug-in (activation, start-up, menus) and runs the script. Returns 0 when every
  // command ran and every expectation held, 1 when one failed (the transcript says which).
  int run(const std::vector<ScriptCommand>& script);
  // Runs further commands (tests drive a session step by step).
  bool execute(const ScriptCommand& command);
  const std::string& failure() const { return failure_; }
  // The script ended with `crash`: the host stops as a crash would, telling the plug-in nothing.
  bool crashed() const { return crashed_; }

 private:
  void runUntil(int32_t modalInstance);
  bool fail(const ScriptCommand& command, const std::string& why);
  int answerFor(unsigned type);
  bool doMenu(const ScriptCommand& c);
  bool doDialogItem(const ScriptCommand& c);
  bool doKey(const ScriptCommand& c);
  bool doClick(const ScriptCommand& c);
  // The first box whose plug-in record names the element (and the story code, when given) of the
  // command's arguments from `first` on.
  Box* findTagged(const ScriptCommand& c, size_t first);
  bool doSelect(const ScriptCommand& c, bool wholeGroup = false);
  bool doResize(const ScriptCommand& c);
  bool doBox(const ScriptCommand& c);
  bool doTagOrGroup(const ScriptCommand& c);
  bool doExpect(const ScriptCommand& c);
  bool doDump(const ScriptCommand& c);
  bool doExport(const ScriptCommand& c);
  void sendRawMessage(uint32_t message, uint32_t wParam, int32_t x, int32_t y);
  void tickDialogs(int count);
  void advance(int64_t ms);

  LayoutHost& host_;
  PluginLoader* loader_;
  const std::vector<ScriptCommand>* script_ = nullptr;
  size_t next_ = 0;
  bool failed_ = false;
  bool crashed_ = false;
  std::string failure_;
  std::deque<std::string> answers_;
  struct Shown {
    std::string title, text;
  };
  std::vector<Shown> messages_;  // shown since the last `expect message`
  // Each box's text and styles at its last `dump text`.
  std::map<BoxHandle, std::string> dumpedTexts_;
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_SESSION_H_
