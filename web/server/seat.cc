#include "web/server/seat.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

#include "platform/control.h"
#include "web/server/machine_name.h"
#include "web/server/printed_pdf.h"

namespace folio::web {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string ServerNote(const Json& body) { return Json{{"server", body}}.dump(); }

// A document's file name without its folders ("c:\...\06122026-CTY-01.lyd" -> "06122026-CTY-01.lyd").
std::string BareName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The plug-in's login dialog and its user name item, by their names in the dialog templates, and the
// result of its OK button.
constexpr const char* kLoginDialog = "login";
constexpr const char* kLoginUserItem = "login.user";
constexpr int kLoginOk = 1;

// A whole number field of a host's object, 0 when it is missing or not a number.
int IntField(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// Whether a host's dialog or item object has this name.
bool Named(const Json& object, const char* name) {
  auto it = object.find("name");
  return it != object.end() && it->is_string() && *it == name;
}

// The user name the login dialog holds in a host's `dialogs` section; false when it is not open.
bool LoginDialogUser(const Json& dialogs, std::string* user) {
  if (!dialogs.is_array()) return false;
  for (const Json& d : dialogs) {
    if (!d.is_object() || !Named(d, kLoginDialog) || !d.contains("items") || !d["items"].is_array()) continue;
    for (const Json& item : d["items"]) {
      if (item.is_object() && Named(item, kLoginUserItem) && item.contains("text") && item["text"].is_string()) {
        *user = item["text"];
        return true;
      }
    }
    user->clear();
    return true;
  }
  return false;
}

}  // namespace

Seat::Seat(int number, std::string token)
    : number_(number), token_(std::move(token)), lastActivity_(std::chrono::steady_clock::now()) {}

Seat::~Seat() { host_.Stop(0); }

bool Seat::Start(const SeatConfig& config, std::string* error) {
  machine_ = SeatMachineName(config.machinePrefix, number_);
  hostDied_ = config.hostDied;
  const std::string seatFolder = "seat-" + std::to_string(number_);
  root_ = (fs::path(config.seatsDir) / seatFolder).string();
  // The seats folder is the one the command line names, taken as given; the seat's own folder in it
  // is made or found there, never through a link planted at its name.
  std::error_code ec;
  fs::create_directories(config.seatsDir, ec);
  if (const DWORD failed = platform::MakeFoldersBelow(config.seatsDir, seatFolder); !ec && failed != ERROR_SUCCESS) {
    *error = "cannot lay out the workstation " + root_ + ": " + platform::FileErrorText(failed);
    return false;
  }
  if (!ec) {
    fs::copy(config.workstation, root_, fs::copy_options::recursive | fs::copy_options::skip_existing, ec);
  }
  if (ec) {
    *error = "cannot lay out the workstation " + root_ + ": " + ec.message();
    return false;
  }
  std::vector<std::string> argv = {config.layouthost, "--plugin", config.plugin, "--root", root_,
                                   "--machine", machine_};
  if (!config.clock.empty()) {
    argv.push_back("--clock");
    argv.push_back(config.clock);
  }
  argv.push_back("serve");
  return host_.Start(
      argv, {}, [this](const std::string& line) { OnHostLine(line); },
      [this](const std::string& how) { OnHostEnd(how); }, error);
}

Seat::State Seat::state() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

std::string Seat::crashMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return crashMessage_;
}

std::string Seat::PrintedPdfFile(const std::string& document) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = printed_.find(document);
  return it == printed_.end() ? std::string() : it->second;
}

std::string Seat::user() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return user_;
}

std::chrono::steady_clock::time_point Seat::lastActivity() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastActivity_;
}

bool Seat::Attached() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return attachedKey_ != nullptr;
}

bool Seat::LoginOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Over a message box the dialog takes nothing: a press then is the message box's.
  return loginOpen_ && waiting_ == "dialog";
}

std::string Seat::LoginTyped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return loginTyped_;
}

void Seat::OnLoginOutcome(std::function<void(bool succeeded)> outcome) {
  std::lock_guard<std::mutex> lock(mutex_);
  loginOutcome_ = std::move(outcome);
}

bool Seat::EverAttached() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return everAttached_;
}

void Seat::Attach(const void* key, Sink sink, Sink drop) {
  std::lock_guard<std::mutex> lock(mutex_);
  everAttached_ = true;
  if (attachedKey_ != nullptr && attachedKey_ != key && drop_) {
    drop_(ServerNote({{"seat", "moved"}, {"message", "This workstation was opened in another window."}}));
  }
  attachedKey_ = key;
  sink_ = std::move(sink);
  drop_ = std::move(drop);
  lastActivity_ = std::chrono::steady_clock::now();
  if (state_ == State::kCrashed) sink_(ServerNote({{"seat", "crashed"}, {"message", crashMessage_}}));
}

void Seat::Detach(const void* key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (attachedKey_ != key) return;
  attachedKey_ = nullptr;
  sink_ = nullptr;
  drop_ = nullptr;
}

void Seat::Deliver(const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (sink_) sink_(text);
}

bool Seat::Send(const std::string& line) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kLive) return false;
    lastActivity_ = std::chrono::steady_clock::now();
  }
  return host_.Send(line);
}

std::string Seat::GoneNote() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ != State::kCrashed) return {};
  return ServerNote({{"seat", "crashed"}, {"message", crashMessage_}});
}

void Seat::OnHostLine(const std::string& line) {
  Json answer = Json::parse(line, nullptr, false);
  std::function<void(bool)> outcome;
  bool succeeded = false;
  if (answer.is_object()) {
    std::lock_guard<std::mutex> lock(mutex_);
    heard_ = true;
    answered_.notify_all();
    if (auto w = answer.find("waiting"); w != answer.end() && w->is_string()) waiting_ = *w;
    if (auto m = answer.find("message"); m != answer.end()) {
      messageButtons_.clear();
      if (m->is_object() && m->contains("buttons") && (*m)["buttons"].is_array()) {
        for (const Json& b : (*m)["buttons"]) {
          if (b.is_string()) messageButtons_.push_back(b);
        }
      }
    }
    // The login: the plug-in closes its dialog with OK only once the name and password were accepted.
    if (auto d = answer.find("dialogs"); d != answer.end()) loginOpen_ = LoginDialogUser(*d, &loginTyped_);
    bool loggedIn = false, loginClosed = false;
    if (auto c = answer.find("closed"); c != answer.end() && c->is_array()) {
      for (const Json& closed : *c) {
        if (!closed.is_object() || !Named(closed, kLoginDialog)) continue;
        loginClosed = true;
        if (IntField(closed, "result") == kLoginOk) {
          user_ = loginTyped_;
          loggedIn = true;
        } else {
          user_.clear();
        }
      }
    }
    // Pages printed: the file the host's own naming gives each, kept for this seat's browser.
    if (auto t = answer.find("transcript"); t != answer.end() && t->is_array()) {
      for (const Json& l : *t) {
        std::string document, path;
        if (!l.is_string() || !ReadPrintedLine(l.get<std::string>(), &document, &path)) continue;
        const std::string file = PrintedFile(root_, document, path);
        if (!file.empty()) printed_[document] = file;
      }
    }
    if (auto d = answer.find("documents"); d != answer.end() && d->is_object()) {
      openDocuments_.clear();
      frontFile_.clear();
      const Json front = d->value("front", Json());
      if (d->contains("open") && (*d)["open"].is_array()) {
        for (const Json& doc : (*d)["open"]) {
          if (doc.is_object() && doc.contains("name") && doc["name"].is_string()) {
            openDocuments_.push_back(doc["name"]);
            if (doc["name"] == front) frontFile_ = BareName(doc.value("path", doc["name"].get<std::string>()));
          }
        }
      }
    }
    if (auto m = answer.find("model"); m != answer.end() && m->is_object()) {
      if (auto t = m->find("tool"); t != m->end() && t->is_number_integer()) tool_ = t->get<int>();
    }
    bool own = false;
    if (auto id = answer.find("id"); id != answer.end() && id->is_string()) {
      const std::string idText = *id;
      if (idText.rfind("seat:", 0) == 0) {
        own = true;
        ownAnswers_[idText] = line;
        answered_.notify_all();
      }
    }
    // A try of a log-in ends when the plug-in closes its dialog (OK once the name and password were
    // accepted; Cancel is no try) or answers it with a message box (a refusal).
    if (loginOutcome_ && !own && (loginClosed || waiting_ == "message")) {
      if (!loginClosed || loggedIn) outcome = std::move(loginOutcome_);
      loginOutcome_ = nullptr;
      succeeded = loggedIn;
    }
  }
  // Told outside the seat's lock: the one told may ask the seat again (its user).
  if (outcome) outcome(succeeded);
  Deliver(line);
}

void Seat::OnHostEnd(const std::string& how) {
  bool died;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    died = state_ == State::kLive;
  }
  // Outside the lock (it reaches the database); the seat is not yet crashed, so its machine name is
  // not handed to a new seat before the dead host's pages are free.
  if (died && hostDied_) hostDied_(machine_);
  std::lock_guard<std::mutex> lock(mutex_);
  answered_.notify_all();
  if (state_ != State::kLive) {
    state_ = State::kEnded;
    return;
  }
  state_ = State::kCrashed;
  crashMessage_ = "The layout host of workstation " + machine_ + " " + how +
                  ". Changes since the last save are lost. Log in again to start a new workstation.";
  std::fprintf(stderr, "folio-web: seat %d (%s): the host %s\n", number_, machine_.c_str(), how.c_str());
  if (sink_) sink_(ServerNote({{"seat", "crashed"}, {"message", crashMessage_}}));
}

std::string Seat::PageRefusal(const std::string& line) {
  const Json command = Json::parse(line, nullptr, false);
  if (!command.is_object()) return "";
  std::string file;
  int tool;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    file = frontFile_;
    tool = tool_;
  }
  // Outside the seat's lock: it may read the newsroom database.
  return pageHold_.Check(command, tool, file, machine_);
}

std::string Seat::Call(const std::string& cmdJson, int timeoutMillis) {
  std::string id;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    id = "seat:" + std::to_string(++nextOwnId_);
  }
  Json command = Json::parse(cmdJson);
  command["id"] = id;
  if (!host_.Send(command.dump())) return {};
  std::unique_lock<std::mutex> lock(mutex_);
  answered_.wait_for(lock, std::chrono::milliseconds(timeoutMillis),
                     [&] { return ownAnswers_.count(id) > 0 || state_ == State::kCrashed || state_ == State::kEnded; });
  auto it = ownAnswers_.find(id);
  if (it == ownAnswers_.end()) return {};
  std::string answer = it->second;
  ownAnswers_.erase(it);
  return answer;
}

void Seat::End(int graceMillis) {
  std::vector<std::string> documents;
  {
    // A host that is still starting is given time to say what it has open.
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait_for(lock, std::chrono::seconds(20), [&] { return heard_ || state_ != State::kLive; });
    if (state_ != State::kLive) {
      state_ = state_ == State::kCrashed ? State::kCrashed : State::kEnded;
    } else {
      state_ = State::kEnding;
      documents = openDocuments_;
    }
  }
  auto settle = [&] {
    // A message box gets its first button (the save's "Yes", an "OK"); a modal dialog (the login, a
    // page dialog left open) is cancelled.
    for (int round = 0; round < 8; ++round) {
      std::string waiting;
      std::string button;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting = waiting_;
        if (!messageButtons_.empty()) button = messageButtons_.front();
      }
      if (waiting == "message") {
        Call(Json{{"cmd", "answer"}, {"button", button.empty() ? "OK" : button}}.dump(), 20000);
      } else if (waiting == "dialog") {
        Call(R"({"cmd":"press","item":2})", 20000);
      } else {
        return;
      }
    }
  };
  if (state() == State::kEnding) {
    settle();
    for (const std::string& name : documents) {
      Call(Json{{"cmd", "front"}, {"name", name}}.dump(), 20000);
      settle();
      Call(R"({"cmd":"save"})", 60000);
      settle();
      Call(R"({"cmd":"close"})", 20000);
      settle();
    }
  }
  host_.Stop(graceMillis);
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_ == State::kEnding) state_ = State::kEnded;
  // A browser still attached (the seat ended when idle, or the server stops) is told.
  if (sink_ && state_ == State::kEnded) {
    sink_(ServerNote({{"seat", "ended"}, {"message", "The workstation was ended: its pages were saved and given back."}}));
  }
}

}  // namespace folio::web
