// The server's seats: handed out to browser sessions up to a cap, found again by their session
// cookie, ended on logout, on long idle and when the server stops. A crashed seat is let go at once
// (its browser is told), so the cap counts only seats that work.
#ifndef FOLIOSET_WEB_SERVER_SEAT_TABLE_H_
#define FOLIOSET_WEB_SERVER_SEAT_TABLE_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "web/server/seat.h"

namespace folio::web {

class SeatTable {
 public:
  // A seat no browser attached to within `unusedLimit` of being handed out, or left at the login
  // that long, is let go, so that seat requests alone cannot hold every seat.
  SeatTable(SeatConfig config, int cap, std::chrono::seconds idleLimit,
            std::chrono::seconds unusedLimit = std::chrono::seconds(60));
  ~SeatTable();

  enum class Claim { kExisting, kNew, kBusy, kFailed };
  // The seat of `token` when it is alive; otherwise a new seat (its token is the seat's cookie) when
  // fewer than the cap are in use. *error says why a start failed.
  Claim ClaimSeat(const std::string& token, std::shared_ptr<Seat>* seat, std::string* error);

  // The live seat of this token, or null.
  std::shared_ptr<Seat> Find(const std::string& token);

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
  void Watch();
  void Forget(const std::shared_ptr<Seat>& seat);
  // Lets go of the crashed seat of this cookie and gives its number, 0 when there is none. Holds mutex_.
  int TakeCrashedNumber(const std::string& token);

  const SeatConfig config_;
  const int cap_;
  const std::chrono::seconds idleLimit_, unusedLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<Seat>> seats_;
  std::vector<std::thread> enders_;
  std::vector<const Seat*> ending_;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_SEAT_TABLE_H_
