/*
 * Runs a Session as a live command source: each input line becomes one command, and each answer
 * goes out as one compact JSON line. The session calls next() for a command, finished() with its
 * outcome, and answerMessage() when a message box needs a button. next() first flushes answers for
 * commands read earlier, then blocks for a line. `running_` links a read command to its answer.
 * The last* strings, the transcript count and the fingerprint let an answer carry only what
 * changed. While it waits in real time, elapsed time goes to the session in ticks of at least
 * kTickMs. Changes found then are sent as unasked answers with a null id.
 */
#include "host/session/serve.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <nlohmann/json.hpp>

#include "host/session/json_command.h"
#include "host/session/state_json.h"
#include "platform/control.h"
#include "platform/missing_file.h"
#include "win32/windows.h"

namespace folio::host {

namespace {

using nlohmann::json;

// How often real time is handed to the host while it waits.
constexpr int kTickMs = 50;

int64_t SteadyMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::vector<std::string> ButtonsOf(unsigned type) {
  // Only the low four bits of the type pick the button set; any set not listed here offers just
  // OK.
  switch (type & 0xF) {
    case MB_OKCANCEL:
      return {"OK", "Cancel"};
    case MB_YESNO:
      return {"Yes", "No"};
    case MB_YESNOCANCEL:
      return {"Yes", "No", "Cancel"};
    default:
      return {"OK"};
  }
}

// Ids other than Yes, No and Cancel come out as OK, and ButtonId maps unknown names to IDOK the
// same way.
std::string ButtonName(int id) {
  return id == IDYES ? "Yes" : id == IDNO ? "No" : id == IDCANCEL ? "Cancel" : "OK";
}

int ButtonId(const std::string& name) {
  return name == "Yes" ? IDYES : name == "No" ? IDNO : name == "Cancel" ? IDCANCEL : IDOK;
}

// With no indentation each answer stays on one line. Invalid UTF-8 is replaced instead of raising
// an error. The same text is what the last* strings hold for spotting changed sections.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// The message box waiting for an answer, or null.
template <class Waiting>
json MessageJson(const Waiting& m) {
  if (!m.waiting) return nullptr;
  json message = {{"title", Cp1252ToUtf8(m.title)},
                  {"text", Cp1252ToUtf8(m.text)},
                  {"buttons", m.buttons},
                  {"default", m.defaultButton}};
  if (!m.missing.empty()) message["missing"] = Cp1252ToUtf8(m.missing);
  return message;
}

}  // namespace

// Example: "Ma" gives "TWE=" and "M" gives "TQ==".
std::string Base64(const std::string& bytes) {
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Only whole three-byte groups go through this loop; a tail of one or two bytes is padded below.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[v >> 18], out += kDigits[v >> 12 & 63], out += kDigits[v >> 6 & 63],
        out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kDigits[v >> 18], out += kDigits[v >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

Serve::Serve(Session& session, int in, std::FILE* out, bool realTime)
    : session_(session), in_(in), realTime_(realTime), out_(out) {}

// The session calls next, finished and answerMessage on this object until next returns false. The
// last flush then answers whatever is still unanswered.
int Serve::run() {
  lastTick_ = SteadyMillis();
  session_.run(*this);
  flush();
  return 0;
}

bool Serve::modalOpen() {
  for (DialogInstance* d : session_.host().dialogs().openDialogs()) {
    if (d->modal) return true;
  }
  return false;
}

bool Serve::mayHaveChanged() {
  LayoutHost& host = session_.host();
  const Document* front = host.workspace().front();
  // A missing front document fingerprints as 0, the value write stores in the same case.
  const uint64_t print = front == nullptr ? 0 : Fingerprint(*front);
  // A message box raised by a timer (no command running) is news of its own: its transcript line
  // comes only once it is answered.
  return host.transcript().lines().size() != transcriptSeen_ || print != lastFingerprint_ ||
         Dump(MessageJson(message_)) != lastMessage_ || Dump(DialogsJson(host.dialogs())) != lastDialogs_ ||
         Dump(MenusJson()) != lastMenus_ || Dump(DocumentsJson(host.workspace())) != lastDocuments_;
}

void Serve::write(const std::string& id, bool ok, const std::string& error, bool unasked) {
  LayoutHost& host = session_.host();
  json a;
  // The id arrives as JSON text; if it does not parse, the answer carries a null id.
  a["id"] = json::parse(id, nullptr, false);
  if (a["id"].is_discarded()) a["id"] = nullptr;
  // Only the first answer, the hello, names the protocol.
  if (!helloSent_) a["protocol"] = kServeProtocol;
  a["ok"] = ok;
  if (!ok) a["error"] = Cp1252ToUtf8(error);
  // A waiting message box outranks an open modal dialog.
  a["waiting"] = message_.waiting ? "message" : modalOpen() ? "dialog" : "command";
  json lines = json::array();
  const auto& all = host.transcript().lines();
  // Only the transcript lines added since the previous answer are sent.
  for (size_t i = transcriptSeen_; i < all.size(); ++i) lines.push_back(Cp1252ToUtf8(all[i]));
  transcriptSeen_ = all.size();
  a["transcript"] = lines;
  Document* front = host.workspace().front();
  std::vector<render::Region> dirty = session_.pageView().changes(front);
  a["dirty"] = RegionsJson(dirty);
  // Recorded here so mayHaveChanged compares against what this answer covered.
  lastFingerprint_ = front == nullptr ? 0 : Fingerprint(*front);
  bool changed = !lines.empty() || !dirty.empty();
  // The hello, and the answer after a `state` command, carry every section even when it is
  // unchanged.
  const bool everything = everything_ || !helloSent_;
  auto section = [&](const char* name, json value, std::string* last) {
    std::string text = Dump(value);
    // A section whose text matches the last one sent is left out of the answer.
    if (!everything && text == *last) return;
    *last = std::move(text);
    a[name] = std::move(value);
    changed = true;
  };
  section("model", ModelJson(session_), &lastModel_);
  section("documents", DocumentsJson(host.workspace()), &lastDocuments_);
  section("menus", MenusJson(), &lastMenus_);
  section("dialogs", DialogsJson(host.dialogs()), &lastDialogs_);
  section("message", MessageJson(message_), &lastMessage_);
  // Which button closed a dialog is not in its transcript line; a front end or a seat that wants it
  // (whether the login ended with OK) reads it here.
  json closed = json::array();
  for (const LayoutHost::ClosedDialog& c : host.takeClosedDialogs()) {
    const DialogTemplate* tpl = host.dialogs().templateOfResource(c.resource);
    closed.push_back(
        {{"id", c.resource}, {"name", tpl ? json(tpl->name) : json(nullptr)}, {"result", c.result}});
  }
  if (!closed.empty()) {
    a["closed"] = std::move(closed);
    changed = true;
  }
  json viewed = json::array();
  for (const Session::Viewed& v : session_.takeViewed()) {
    viewed.push_back(
        {{"path", Cp1252ToUtf8(v.path)}, {"found", v.found}, {"text", Cp1252ToUtf8(v.text)}, {"cut", v.cut}});
  }
  if (!viewed.empty()) {
    a["viewer"] = std::move(viewed);
    changed = true;
  }
  Session::Picture picture = session_.takePicture();
  if (!picture.png.empty()) {
    // The picture travels as Base64 next to its width, height and scale.
    a["png"] = Base64(picture.png);
    a["width"] = picture.width, a["height"] = picture.height, a["scale"] = picture.scale;
  }
  if (auto snap = session_.takeSnapPreview()) a["snap"] = SnapPreviewJson(*snap);
  everything_ = false;
  // An unasked answer with nothing new is dropped, but the hello is always written.
  if (unasked && !changed && helloSent_) return;
  helloSent_ = true;
  std::string text = Dump(a);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

void Serve::flush() {
  // Before any command answer, the hello goes out with a null id.
  if (!helloSent_) write("null", true, "", false);
  bool wrote = false;
  // A command still running, such as one that opened a modal dialog, is answered with the default
  // ok=true. A command that has finished is answered with its stored outcome.
  for (Running& r : running_) {
    if (r.answered) continue;
    write(r.id, r.ok, r.error, false);
    r.answered = wrote = true;
  }
  // Entries not yet finished stay, so finished() can still find them.
  std::erase_if(running_, [](const Running& r) { return r.answered && r.finished; });
  // An unasked answer is sent only when no command answer was written in this flush.
  if (!wrote && mayHaveChanged()) write("null", true, "", true);
}

bool Serve::readLine(std::string* line, bool passTime) {
  for (;;) {
    // Example: a buffer of "a\r\nb" returns "a" and keeps "b".
    const size_t newline = buffer_.find('\n');
    if (newline != std::string::npos) {
      *line = buffer_.substr(0, newline);
      buffer_.erase(0, newline + 1);
      if (!line->empty() && line->back() == '\r') line->pop_back();
      return true;
    }
    // At the end of the input an unterminated remainder still counts as a last line.
    if (ended_) {
      if (buffer_.empty()) return false;
      *line = std::exchange(buffer_, std::string());
      return true;
    }
    // This is checked only while no newline is buffered.
    if (buffer_.size() > kMaxLine) {
      // Too long to be a command: dropped up to its end, and said so.
      buffer_.clear();
      std::string rest;
      while (!ended_) {
        char chunk[65536];
        ssize_t n = ::read(in_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          ended_ = true;
          break;
        }
        std::string piece(chunk, static_cast<size_t>(n));
        size_t end = piece.find('\n');
        if (end != std::string::npos) {
          // The bytes after the newline are kept as the start of the next line.
          buffer_ = piece.substr(end + 1);
          break;
        }
      }
      // The dropped line's id cannot be read, so the error goes out with a null id.
      write("null", false, "a command line is longer than " + std::to_string(kMaxLine) + " bytes", false);
      continue;
    }
    pollfd p{in_, POLLIN, 0};
    // With passTime, poll wakes every kTickMs so time can pass; without it, poll blocks until
    // input arrives.
    const int ready = ::poll(&p, 1, passTime ? kTickMs : -1);
    if (ready > 0) {
      char chunk[65536];
      ssize_t n = ::read(in_, chunk, sizeof chunk);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) {
        ended_ = true;
      } else {
        buffer_.append(chunk, static_cast<size_t>(n));
      }
    } else if (ready < 0 && errno != EINTR) {
      ended_ = true;
    }
    // Example: if 120 ms have gone by since the last tick, the session is given 120 ms. The flush
    // may then send an unasked answer.
    if (passTime) {
      const int64_t now = SteadyMillis();
      if (now - lastTick_ >= kTickMs) {
        session_.passTime(now - lastTick_);
        lastTick_ = now;
        flush();
      }
    }
  }
}

bool Serve::next(ScriptCommand* command) {
  // This flush answers the command just executed (or sends the hello) before blocking for the next
  // line.
  flush();
  std::string line;
  while (readLine(&line, realTime_)) {
    // Blank lines are skipped and get no answer.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    JsonCommand parsed;
    std::string error;
    if (!ParseJsonCommand(line, ++sequence_, &parsed, &error)) {
      // A line that does not parse is answered at once with whatever id it had, and gets no
      // Running entry.
      write(parsed.id, false, error, false);
      continue;
    }
    // Fields in order: sequence, id, answered, finished, ok, error.
    running_.push_back({sequence_, parsed.id, false, false, true, ""});
    *command = std::move(parsed.command);
    // A file looked for before this command is not what a message box of this command is about.
    platform::TakeMissingFile();
    // The next tick counts elapsed time from the moment this command was taken.
    lastTick_ = SteadyMillis();
    return true;
  }
  return false;
}

void Serve::finished(const ScriptCommand& command, bool ok, const std::string& why) {
  // A `state` command makes the next answer carry every section.
  if (command.name == "state") everything_ = true;
  // Entries are matched by comparing the command's line with the sequence number stored when the
  // command was read.
  auto r = std::find_if(running_.begin(), running_.end(),
                        [&](const Running& x) { return x.sequence == command.line; });
  if (r == running_.end()) return;
  // The outcome waits for the next flush to answer it.
  if (!r->answered) {
    r->finished = true, r->ok = ok, r->error = why;
    return;
  }
  // The command was already answered while it ran on. It is removed now, and only a failure is
  // answered a second time.
  const Running late = *r;
  running_.erase(r);
  if (!ok) write(late.id, false, why, false);
}

int Serve::answerMessage(const std::string& title, const std::string& text, unsigned type) {
  // The missing file is taken now, so it is named only beside this box.
  message_ = {true,
              title,
              text,
              ButtonsOf(type),
              platform::TakeMissingFile(),
              ButtonName(platform::MessageBoxDefault(type))};
  // This flush answers the running command with waiting "message" and the box itself.
  flush();
  std::string line;
  int answer = 0;
  // No time passes for the host while the box waits. The loop ends at an accepted answer or at the
  // end of the input.
  while (answer == 0 && readLine(&line, false)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    JsonCommand parsed;
    std::string error;
    if (!ParseJsonCommand(line, ++sequence_, &parsed, &error)) {
      write(parsed.id, false, error, false);
      continue;
    }
    const ScriptCommand& c = parsed.command;
    if (c.name == "answer") {
      bool offered = false;
      // Only the button names this box offers are accepted, compared exactly.
      for (const std::string& b : message_.buttons) offered = offered || b == c.args[0];
      if (!offered) {
        write(parsed.id, false, "the message box has no button " + c.args[0], false);
        continue;
      }
      answer = ButtonId(c.args[0]);
      // The entry is already finished, so the next flush answers it and removes it.
      running_.push_back({sequence_, parsed.id, false, true, true, ""});
    } else if (c.name == "state" || c.name == "render" || c.name == "render-document") {
      const bool ok = session_.execute(c);
      if (c.name == "state") everything_ = true;
      write(parsed.id, ok, ok ? "" : session_.lastWhy(), false);
    } else {
      write(parsed.id, false, "a message box waits for an answer", false);
    }
  }
  // Clearing the box stops later answers from reporting it.
  message_ = Waiting{};
  // The answer is 0 when the input ended, and the session's message-box hook then falls back to
  // its queued answer or the box's default.
  return answer;
}

}  // namespace folio::host
