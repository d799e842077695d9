// The server's seats: handed out to browser sessions, found again by their session cookie, ended on
// logout, on long idle and when the server stops. A crashed seat is let go at once (its browser is
// told), so the cap counts only seats that work.
//
// A seat handed out is at first a claim: its host shows the plug-in's login dialog, and nobody has
// logged in. Claims do not count against the cap of seats; they are held in a small pool of their
// own, capped per client address and in all, where an old claim gives way to a new one (of the same
// client when it holds as many as any) and a claim unused for a while is let go. A claim takes one of the capped places when its user presses
// OK in the login dialog (TakePlace), so that claims, however many are made, never keep a user who
// logs in from a seat.
#ifndef FOLIOSET_WEB_SERVER_SEAT_TABLE_H_
#define FOLIOSET_WEB_SERVER_SEAT_TABLE_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "web/server/seat.h"

namespace folio::web {

// The pool of claims nobody has logged in to: how many one client address and all clients may hold,
// and how often a client may make one (each starts a host): `perClient` at once, then one every
// `paceEvery`, so that claims made over and over cost the machine little.
struct ClaimLimits {
  int perClient = 3;
  int total = 6;
  std::chrono::milliseconds paceEvery{2000};
};

class SeatTable {
 public:
  // A claim no browser attached to within `unusedLimit` of being handed out, or left at the login
  // that long, is let go.
  SeatTable(SeatConfig config, int cap, std::chrono::seconds idleLimit,
            std::chrono::seconds unusedLimit = std::chrono::seconds(60), ClaimLimits claims = {});
  ~SeatTable();

  enum class Claim { kExisting, kNew, kBusy, kTooSoon, kFailed };
  // The seat of `token` when it is alive; otherwise a new claim for the client at `client` (its
  // token is the seat's cookie), unless every place is taken by a seat logged in to (kBusy) or the
  // client made claims too fast (kTooSoon, *wait says how long it waits). *error says why a start failed.
  Claim ClaimSeat(const std::string& token, const std::string& client, std::shared_ptr<Seat>* seat,
                  std::string* error, std::chrono::seconds* wait = nullptr);

  // The live seat of this token, or null.
  std::shared_ptr<Seat> Find(const std::string& token);

  // A claim's try of a log-in takes one of the capped places: true when the seat holds one (already,
  // or now), false when every place is taken. GivePlaceBack returns it when the try failed.
  bool TakePlace(const std::shared_ptr<Seat>& seat);
  void GivePlaceBack(const std::shared_ptr<Seat>& seat);

  // Ends a seat (saves its pages, ends its host) and lets it go: on a thread of its own, or before
  // returning when `wait` is set.
  void Release(const std::shared_ptr<Seat>& seat, bool wait = false);

  // Ends every seat; the server is stopping.
  void EndAll();

  struct Usage {
    int number;
    std::string machine;
    long residentKb;
    bool attached;
  };
  std::vector<Usage> Snapshot();

 private:
  struct Entry {
    std::shared_ptr<Seat> seat;
    std::string client;  // the address the seat was claimed from
    bool placed = false;  // holds one of the capped places (its user logged in or is trying to)
  };
  // A client's allowance of claims: refilled one every paceEvery up to perClient.
  struct Pace {
    double claims;
    std::chrono::steady_clock::time_point at;
  };
  struct Ender {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };

  void Watch();
  void Forget(const std::shared_ptr<Seat>& seat);
  // Lets go of the crashed seat of this cookie and gives its number, 0 when there is none. Holds mutex_.
  int TakeCrashedNumber(const std::string& token);
  // Holds mutex_.
  int PlacesTaken() const;
  bool Ending(const Seat* seat) const;
  // The claim that gives way to a new one of `client` when the client's claims (or, `ofAll`, the
  // whole pool) are as many as they may be; null when there is room. Holds mutex_.
  std::shared_ptr<Seat> ClaimGivingWay(const std::string& client, bool ofAll) const;
  // Starts ending a seat on a thread of its own. Holds mutex_ (the lock is given).
  void EndLater(const std::shared_ptr<Seat>& seat);
  // Takes one claim of the client's allowance; false with the wait when it has none. Holds mutex_.
  bool TakeFromPace(const std::string& client, std::chrono::seconds* wait);

  const SeatConfig config_;
  const int cap_;
  const std::chrono::seconds idleLimit_, unusedLimit_;
  const ClaimLimits claims_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Entry> seats_;
  std::map<std::string, Pace> paces_;
  std::vector<Ender> enders_;
  std::vector<const Seat*> ending_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_SEAT_TABLE_H_
