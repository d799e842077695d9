// A seat: one browser session's workstation. A folder laid out from the server's workstation
// template, a machine name, and one `layouthost serve` over its pipes. The seat relays the browser's
// commands to its host and the host's answers to the browser attached at the moment (a reload or a
// dropped connection attaches again); it keeps no page state, only the host's list of open documents
// so that it can save and close them when the seat ends.
#ifndef FOLIOSET_WEB_SERVER_SEAT_H_
#define FOLIOSET_WEB_SERVER_SEAT_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/server/host_process.h"
#include "web/server/page_hold.h"

namespace folio::web {

struct SeatConfig {
  std::string layouthost;   // the host program
  std::string plugin;       // the plug-in module
  std::string workstation;  // the template folder each seat's folder is laid out from
  std::string seatsDir;     // seat N lives in seatsDir/seat-N
  std::string machinePrefix = "WEB";
  std::string clock;        // --clock for the hosts, empty for the real clock
  // Called with the seat's machine name when its host died (not when it was ended), before the seat
  // counts as crashed and its number can be taken again: the dead host's pages are given back here.
  std::function<void(const std::string& machine)> hostDied;
};

class Seat {
 public:
  enum class State { kLive, kEnding, kEnded, kCrashed };
  // Delivers a text frame to the browser attached to the seat.
  using Sink = std::function<void(const std::string& text)>;

  Seat(int number, std::string token);
  ~Seat();

  // Lays out the seat's folder (files missing from the template are copied, nothing is overwritten)
  // and starts its host. False with a message when either fails.
  bool Start(const SeatConfig& config, std::string* error);

  int number() const { return number_; }
  const std::string& token() const { return token_; }
  const std::string& machine() const { return machine_; }
  const std::string& root() const { return root_; }
  State state() const;
  std::string crashMessage() const;
  // The user logged in at the seat's host ('' before the login or after it was cancelled): the name
  // the login dialog held when the plug-in closed it with OK, read from the host's own answers, never
  // from what the browser says.
  std::string user() const;

  // Attaches the browser's connection and detaches it; `key` identifies the connection. An earlier
  // connection of the same seat (another tab) is handed `drop` of its own with a reason and let go.
  void Attach(const void* key, Sink sink, Sink drop);
  void Detach(const void* key);
  bool Attached() const;

  // Whether the login dialog is open and waited on (no message box over it), and the user name it holds.
  bool LoginOpen() const;
  std::string LoginTyped() const;
  // `outcome` is told how the try of a log-in sent next ends: true when the plug-in closes the login
  // dialog with OK, false when it answers with a message box; not told when the dialog is cancelled.
  void OnLoginOutcome(std::function<void(bool succeeded)> outcome);

  // A command line from the browser, already filtered; false when the host is gone.
  bool Send(const std::string& line);
  // Why the command line (already filtered) is not sent: the page in front is not held by this
  // workstation and the command would change it (page_hold.h); '' when it may be sent.
  std::string PageRefusal(const std::string& line);
  // What the browser is told of a command Send did not take: the crash note of a crashed seat;
  // nothing for a seat that is ending or ended (it tells its browser so itself).
  std::string GoneNote() const;

  // Saves and closes every open document (answering message boxes with their first button), ends the
  // host and waits for it. Called on logout, on long idle and when the server stops.
  void End(int graceMillis);

  std::chrono::steady_clock::time_point lastActivity() const;
  // When the seat was handed out, and whether a browser ever attached to it.
  std::chrono::steady_clock::time_point created() const { return created_; }
  bool EverAttached() const;
  long ResidentKb() const { return host_.ResidentKb(); }
  // The PDF file of a page the seat's host printed, by the document's name as its transcript quoted
  // it; '' when this seat's host printed no such page.
  std::string PrintedPdfFile(const std::string& document) const;

 private:
  void OnHostLine(const std::string& line);
  void OnHostEnd(const std::string& how);
  void Deliver(const std::string& text);
  // Sends a command of the seat's own and waits for its answer; null json text when none came.
  std::string Call(const std::string& cmdJson, int timeoutMillis);

  const int number_;
  const std::string token_;
  std::string machine_, root_;
  std::function<void(const std::string& machine)> hostDied_;
  HostProcess host_;

  mutable std::mutex mutex_;
  std::condition_variable answered_;
  State state_ = State::kLive;
  bool heard_ = false;  // the host has answered (its hello)
  std::string crashMessage_;
  const void* attachedKey_ = nullptr;
  bool everAttached_ = false;
  const std::chrono::steady_clock::time_point created_ = std::chrono::steady_clock::now();
  Sink sink_, drop_;
  std::chrono::steady_clock::time_point lastActivity_;
  std::vector<std::string> openDocuments_;
  std::string frontFile_;  // the bare file name of the document in front, as the host last said
  int tool_ = kItemTool;   // the host's tool, as it last said
  PageHoldGuard pageHold_;
  std::string waiting_ = "command";
  std::vector<std::string> messageButtons_;
  int nextOwnId_ = 0;
  std::map<std::string, std::string> ownAnswers_;
  std::string loginTyped_;  // the login dialog's user name as the host last showed it
  bool loginOpen_ = false;
  std::function<void(bool)> loginOutcome_;
  std::string user_;
  std::map<std::string, std::string> printed_;  // document -> its printed PDF under root_
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_SEAT_H_
