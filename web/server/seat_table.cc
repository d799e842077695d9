#include "web/server/seat_table.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "web/server/token.h"

namespace folio::web {

SeatTable::SeatTable(SeatConfig config, int cap, std::chrono::seconds idleLimit, std::chrono::seconds unusedLimit,
                     ClaimLimits claims)
    : config_(std::move(config)), cap_(cap), idleLimit_(idleLimit), unusedLimit_(unusedLimit), claims_(claims),
      watcher_([this] { Watch(); }) {}

SeatTable::~SeatTable() { EndAll(); }

std::shared_ptr<Seat> SeatTable::Find(const std::string& token) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Entry& entry : seats_) {
    if (SameToken(entry.seat->token(), token) && entry.seat->state() == Seat::State::kLive) return entry.seat;
  }
  return nullptr;
}

int SeatTable::PlacesTaken() const {
  return static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [](const Entry& e) { return e.placed; }));
}

bool SeatTable::Ending(const Seat* seat) const {
  return std::find(ending_.begin(), ending_.end(), seat) != ending_.end();
}

std::shared_ptr<Seat> SeatTable::ClaimGivingWay(const std::string& client, bool ofAll) const {
  std::vector<const Entry*> pool;
  std::map<std::string, int> perClient;
  for (const Entry& entry : seats_) {
    if (entry.placed || Ending(entry.seat.get()) || entry.seat->state() != Seat::State::kLive) continue;
    if (!ofAll && entry.client != client) continue;
    pool.push_back(&entry);
    ++perClient[entry.client];
  }
  if (static_cast<int>(pool.size()) < std::max(1, ofAll ? claims_.total : claims_.perClient)) return nullptr;
  // In the whole pool, a client holding the most claims gives one: the one asking when it holds as
  // many as any, so that a client making claims over and over takes back its own.
  int most = 0;
  for (const auto& [from, count] : perClient) most = std::max(most, count);
  auto mayGiveWay = [&](const Entry* e) {
    if (perClient[client] == most) return e->client == client;
    return perClient[e->client] == most;
  };
  pool.erase(std::remove_if(pool.begin(), pool.end(), [&](const Entry* e) { return !mayGiveWay(e); }), pool.end());
  // A claim no window shows gives way before one whose user may be typing at the login; the oldest first.
  auto key = [](const Entry* e) { return std::make_tuple(e->seat->Attached(), e->seat->created()); };
  return (*std::min_element(pool.begin(), pool.end(), [&](const Entry* a, const Entry* b) { return key(a) < key(b); }))
      ->seat;
}

bool SeatTable::TakeFromPace(const std::string& client, std::chrono::seconds* wait) {
  using namespace std::chrono;
  const auto now = steady_clock::now();
  const double every = duration<double>(claims_.paceEvery).count();
  const double most = std::max(1, claims_.perClient);
  auto refilled = [&](const Pace& p) {
    return every <= 0 ? most : std::min(most, p.claims + duration<double>(now - p.at).count() / every);
  };
  // What is kept is bounded: clients whose allowance is whole again are forgotten first.
  if (paces_.size() >= 4096) {
    for (auto it = paces_.begin(); it != paces_.end();) it = refilled(it->second) >= most ? paces_.erase(it) : ++it;
    if (paces_.size() >= 4096) paces_.clear();
  }
  auto [it, fresh] = paces_.try_emplace(client, Pace{most, now});
  Pace& pace = it->second;
  pace.claims = refilled(pace);
  pace.at = now;
  if (pace.claims < 1) {
    if (wait != nullptr) *wait = duration_cast<seconds>(duration<double>((1 - pace.claims) * every)) + seconds(1);
    return false;
  }
  pace.claims -= 1;
  return true;
}

SeatTable::Claim SeatTable::ClaimSeat(const std::string& token, const std::string& client,
                                      std::shared_ptr<Seat>* out, std::string* error, std::chrono::seconds* wait) {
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
    // Every place taken by a seat logged in to: a claim could not log in, so none is made.
    if (number == 0 && PlacesTaken() >= cap_) return Claim::kBusy;
    if (!TakeFromPace(client, wait)) return Claim::kTooSoon;
    // The pool of claims makes room: this client's oldest claim, then the oldest of all.
    for (const bool ofAll : {false, true}) {
      while (auto giving = ClaimGivingWay(client, ofAll)) {
        std::fprintf(stderr, "folio-web: seat %d (%s) not logged in to, gives way to a new claim from %s\n",
                     giving->number(), giving->machine().c_str(), client.c_str());
        EndLater(giving);
      }
    }
    if (number == 0) {
      // The lowest free number, so that a seat's folder and machine name are used again.
      number = 1;
      while (std::any_of(seats_.begin(), seats_.end(), [&](const Entry& e) { return e.seat->number() == number; }))
        ++number;
    }
    std::string newToken = NewToken();
    if (newToken.empty()) {
      *error = "no random source for the session cookie";
      return Claim::kFailed;
    }
    seat = std::make_shared<Seat>(number, newToken);
    seats_.push_back({seat, client, false});
  }
  if (!seat->Start(config_, error)) {
    Forget(seat);
    return Claim::kFailed;
  }
  std::fprintf(stderr, "folio-web: seat %d (%s) claimed from %s, started in %s\n", seat->number(),
               seat->machine().c_str(), client.c_str(), seat->root().c_str());
  *out = seat;
  return Claim::kNew;
}

bool SeatTable::TakePlace(const std::shared_ptr<Seat>& seat) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(seats_.begin(), seats_.end(), [&](const Entry& e) { return e.seat == seat; });
  if (it == seats_.end() || Ending(seat.get())) return false;
  if (it->placed) return true;
  if (PlacesTaken() >= cap_) return false;
  it->placed = true;
  return true;
}

void SeatTable::GivePlaceBack(const std::shared_ptr<Seat>& seat) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = std::find_if(seats_.begin(), seats_.end(), [&](const Entry& e) { return e.seat == seat; });
  if (it != seats_.end() && seat->user().empty()) it->placed = false;
}

int SeatTable::TakeCrashedNumber(const std::string& token) {
  if (token.empty()) return 0;
  for (auto it = seats_.begin(); it != seats_.end(); ++it) {
    if (SameToken(it->seat->token(), token) && it->seat->state() == Seat::State::kCrashed) {
      const int number = it->seat->number();
      seats_.erase(it);
      return number;
    }
  }
  return 0;
}

void SeatTable::Forget(const std::shared_ptr<Seat>& seat) {
  std::lock_guard<std::mutex> lock(mutex_);
  seats_.erase(std::remove_if(seats_.begin(), seats_.end(), [&](const Entry& e) { return e.seat == seat; }),
               seats_.end());
}

void SeatTable::Release(const std::shared_ptr<Seat>& seat, bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (Ending(seat.get())) return;
  if (!wait) {
    EndLater(seat);
    return;
  }
  ending_.push_back(seat.get());
  lock.unlock();
  seat->End(10000);
  std::fprintf(stderr, "folio-web: seat %d (%s) ended\n", seat->number(), seat->machine().c_str());
  Forget(seat);
  lock.lock();
  ending_.erase(std::remove(ending_.begin(), ending_.end(), seat.get()), ending_.end());
}

void SeatTable::EndLater(const std::shared_ptr<Seat>& seat) {
  // Threads of seats already ended are joined here, so that many claims let go keep none.
  for (auto it = enders_.begin(); it != enders_.end();) {
    if (*it->done) {
      it->thread.join();
      it = enders_.erase(it);
    } else {
      ++it;
    }
  }
  ending_.push_back(seat.get());
  // The seat keeps its entry (and a seat logged in to its place) until its pages are saved and its
  // host has ended, so that its folder is not handed out again while the host still writes there.
  auto done = std::make_shared<std::atomic<bool>>(false);
  enders_.push_back({std::thread([this, seat, done] {
                       seat->End(10000);
                       std::fprintf(stderr, "folio-web: seat %d (%s) ended\n", seat->number(), seat->machine().c_str());
                       Forget(seat);
                       std::lock_guard<std::mutex> lock(mutex_);
                       ending_.erase(std::remove(ending_.begin(), ending_.end(), seat.get()), ending_.end());
                       *done = true;
                     }),
                     done});
}

void SeatTable::Watch() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, std::chrono::seconds(1));
    if (stopping_) break;
    auto now = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<Seat>> crashed, idle, unused, unplaced;
    for (Entry& entry : seats_) {
      const auto& seat = entry.seat;
      Seat::State state = seat->state();
      if (state == Seat::State::kCrashed && !seat->Attached()) crashed.push_back(seat);
      if (state != Seat::State::kLive || Ending(seat.get())) continue;
      // A seat nobody logged in to holds its place only briefly: handed out and never opened, or
      // opened and left at the login.
      const bool loggedIn = !seat->user().empty();
      // A log-in that did not pass through TakePlace takes a place now, or the seat is let go.
      if (loggedIn && !entry.placed) {
        if (PlacesTaken() < cap_) {
          entry.placed = true;
        } else {
          unplaced.push_back(seat);
          continue;
        }
      }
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
    for (const auto& seat : unplaced) {
      std::fprintf(stderr, "folio-web: seat %d (%s) logged in with every place taken, ending it\n", seat->number(),
                   seat->machine().c_str());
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
    for (const Entry& entry : seats_) {
      if (entry.seat->state() == Seat::State::kLive) live.push_back(entry.seat);
    }
  }
  wake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  for (const auto& seat : live) Release(seat);
  std::vector<Ender> enders;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    enders.swap(enders_);
  }
  for (auto& ender : enders) ender.thread.join();
}

std::vector<SeatTable::Usage> SeatTable::Snapshot() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Usage> usage;
  for (const Entry& entry : seats_) {
    const auto& seat = entry.seat;
    usage.push_back({seat->number(), seat->machine(), seat->ResidentKb(), seat->Attached()});
  }
  return usage;
}

}  // namespace folio::web
