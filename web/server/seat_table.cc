#include "web/server/seat_table.h"

#include <algorithm>
#include <cstdio>

#include "web/server/token.h"

namespace folio::web {

SeatTable::SeatTable(SeatConfig config, int cap, std::chrono::seconds idleLimit, std::chrono::seconds unusedLimit)
    : config_(std::move(config)), cap_(cap), idleLimit_(idleLimit), unusedLimit_(unusedLimit),
      watcher_([this] { Watch(); }) {}

SeatTable::~SeatTable() { EndAll(); }

std::shared_ptr<Seat> SeatTable::Find(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& seat : seats_) {
    if (SameToken(seat->token(), token) && seat->state() == Seat::State::kLive) return seat;
  }
  return nullptr;
}

SeatTable::Claim SeatTable::ClaimSeat(const std::string& token, std::shared_ptr<Seat>* out, std::string* error) {
  if (!token.empty()) {
    if (auto seat = Find(token)) {
      *out = seat;
      return Claim::kExisting;
    }
  }
  std::shared_ptr<Seat> seat;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      *error = "the server is stopping";
      return Claim::kFailed;
    }
    // A browser whose host died logs in again at the same workstation: its crashed seat makes way,
    // so that the user's pages, held under that machine name, are the user's own again.
    int number = TakeCrashedNumber(token);
    if (number == 0) {
      if (static_cast<int>(seats_.size()) >= cap_) return Claim::kBusy;
      // The lowest free number, so that a seat's folder and machine name are used again.
      number = 1;
      while (std::any_of(seats_.begin(), seats_.end(), [&](const auto& s) { return s->number() == number; })) ++number;
    }
    std::string newToken = NewToken();
    if (newToken.empty()) {
      *error = "no random source for the session cookie";
      return Claim::kFailed;
    }
    seat = std::make_shared<Seat>(number, newToken);
    seats_.push_back(seat);
  }
  if (!seat->Start(config_, error)) {
    Forget(seat);
    return Claim::kFailed;
  }
  std::fprintf(stderr, "folio-web: seat %d (%s) started in %s\n", seat->number(), seat->machine().c_str(),
               seat->root().c_str());
  *out = seat;
  return Claim::kNew;
}

int SeatTable::TakeCrashedNumber(const std::string& token) {
  if (token.empty()) return 0;
  for (auto it = seats_.begin(); it != seats_.end(); ++it) {
    if (SameToken((*it)->token(), token) && (*it)->state() == Seat::State::kCrashed) {
      const int number = (*it)->number();
      seats_.erase(it);
      return number;
    }
  }
  return 0;
}

void SeatTable::Forget(const std::shared_ptr<Seat>& seat) {
  std::lock_guard<std::mutex> lock(mutex_);
  seats_.erase(std::remove(seats_.begin(), seats_.end(), seat), seats_.end());
}

void SeatTable::Release(const std::shared_ptr<Seat>& seat, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (std::find(ending_.begin(), ending_.end(), seat.get()) != ending_.end()) return;
  ending_.push_back(seat.get());
  // The seat keeps its place (and counts against the cap) until its pages are saved and its host
  // has ended, so that its folder is not handed out again while the host still writes there.
  auto end = [this, seat] {
    seat->End(10000);
    std::fprintf(stderr, "folio-web: seat %d (%s) ended\n", seat->number(), seat->machine().c_str());
    Forget(seat);
    std::lock_guard<std::mutex> lock(mutex_);
    ending_.erase(std::remove(ending_.begin(), ending_.end(), seat.get()), ending_.end());
  };
  if (wait) {
    lock.unlock();
    end();
  } else {
    enders_.emplace_back(end);
  }
}

void SeatTable::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::seconds(1));
    if (stopping_) break;
    auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Seat>> crashed, idle, unused;
    for (const auto& seat : seats_) {
      Seat::State state = seat->state();
      if (state == Seat::State::kCrashed && !seat->Attached()) crashed.push_back(seat);
      if (state != Seat::State::kLive) continue;
      // A seat nobody logged in to holds its place only briefly: handed out and never opened, or
      // opened and left at the login.
      const bool loggedIn = !seat->user().empty();
      if ((!seat->EverAttached() && now - seat->created() > unusedLimit_) ||
          (!loggedIn && now - seat->lastActivity() > unusedLimit_)) {
        unused.push_back(seat);
      } else if (now - seat->lastActivity() > idleLimit_) {
        idle.push_back(seat);
      }
    }
    lock.unlock();
    for (const auto& seat : crashed) Forget(seat);
    for (const auto& seat : idle) {
      std::fprintf(stderr, "folio-web: seat %d (%s) idle, ending it\n", seat->number(), seat->machine().c_str());
      Release(seat);
    }
    for (const auto& seat : unused) {
      std::fprintf(stderr, "folio-web: seat %d (%s) not logged in to, ending it\n", seat->number(), seat->machine().c_str());
      Release(seat);
    }
    lock.lock();
  }
}

void SeatTable::EndAll() {
  std::vector<std::shared_ptr<Seat>> live;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_ && !watcher_.joinable()) return;
    stopping_ = true;
    for (const auto& seat : seats_) {
      if (seat->state() == Seat::State::kLive) live.push_back(seat);
    }
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  for (const auto& seat : live) Release(seat);
  std::vector<std::thread> enders;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    enders.swap(enders_);
  }
  for (auto& t : enders) t.join();
}



std::vector<SeatTable::Usage> SeatTable::Snapshot() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Usage> usage;
  for (const auto& seat : seats_) usage.push_back({seat->number(), seat->machine(), seat->ResidentKb(), seat->Attached()});
  return usage;
}

}  // namespace folio::web
