// `layouthost serve`: the session driven live over a pair of pipes, one JSON command a line in and
// one JSON answer a line out (README "The serve protocol"). While it waits for a line, real time
// passes for the host: dialogs' periodic calls and timers run.
#ifndef FOLIOSET_HOST_SESSION_SERVE_H_
#define FOLIOSET_HOST_SESSION_SERVE_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/session/session.h"

namespace folio::host {

class Serve : public CommandSource {
 public:
  // Reads commands from the file descriptor `in`, writes answers to `out`. Without `realTime` the
  // host's time passes only by `idle` and `advance`, as in a script (to replay one).
  Serve(Session& session, int in, std::FILE* out, bool realTime = true);
  // Runs until the input ends. Returns 0.
  int run();

  bool next(ScriptCommand* command) override;
  void finished(const ScriptCommand& command, bool ok, const std::string& why) override;
  int answerMessage(const std::string& title, const std::string& text, unsigned type) override;
  bool stopsOnFailure() const override { return false; }

  // The longest command line taken.
  static constexpr size_t kMaxLine = 1 << 20;

 private:
  // The next line; false at the end of the input. With `passTime`, real time passes while it waits.
  bool readLine(std::string* line, bool passTime);
  // Writes the answer to the last command (or the hello); without one, an answer with a null id when
  // something changed (a timer's work, a dialog opened while waiting).
  void flush();
  void write(const std::string& id, bool ok, const std::string& error, bool unasked);
  // Whether anything a front end shows may have changed since the last answer (cheap to ask).
  bool mayHaveChanged();
  bool modalOpen();

  Session& session_;
  int in_;
  bool realTime_;
  std::FILE* out_;
  std::string buffer_;
  bool ended_ = false;
  int sequence_ = 0;
  bool helloSent_ = false;
  bool everything_ = false;  // the next answer carries every section
  // Commands read and not yet answered or not yet finished, outermost first (a command that opened
  // a modal dialog runs on while the commands for the dialog run). A command is answered when the
  // host next waits; one that fails after it was answered is answered again, with its error.
  struct Running {
    int sequence = 0;
    std::string id = "null";
    bool answered = false, finished = false, ok = true;
    std::string error;
  };
  std::vector<Running> running_;
  struct Waiting {
    bool waiting = false;
    std::string title, text;
    std::vector<std::string> buttons;
    std::string missing;  // the file the command looked for and did not find, named beside the text
    std::string defaultButton;  // the button Enter gives
  } message_;
  std::string lastModel_, lastDocuments_, lastMenus_, lastDialogs_, lastMessage_;
  size_t transcriptSeen_ = 0;
  uint64_t lastFingerprint_ = 0;
  int64_t lastTick_ = 0;
};

// Base64 (with padding) of bytes.
std::string Base64(const std::string& bytes);

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SESSION_SERVE_H_
