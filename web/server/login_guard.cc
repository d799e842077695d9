/*
 * Throttles log-ins with a record of failures in a row and the last failure's time, one for each
 * user name and one for each client address. Wait takes the later free time of the two records,
 * Failed bumps both after pruning, and Succeeded erases both, all under mutex_. TriesLogIn is
 * static and recognizes a press of the login dialog's OK.
 */
#include "web/server/login_guard.h"

#include <algorithm>
#include <cstdio>

#include "web/server/browser_json.h"

namespace folio::web {

namespace {

std::string UserKey(const std::string& user) { return "user " + user; }
std::string AddressKey(const std::string& address) { return "address " + address; }

// A name as the log shows it: printable, and not so long that it floods the log.
std::string ForLog(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, 64))
    out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '"' ? '?' : c;
  return out;
}

long Seconds(LoginGuard::Clock::duration d) {
  // Rounds up, so 1.2 s left is logged as 2 s.
  return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(d).count());
}

}  // namespace

bool LoginGuard::TriesLogIn(const std::string& line) {
  nlohmann::json command;
  std::string error;
  if (!ReadBrowserJson(line, &command, &error) || !command.is_object() || command.value("cmd", "") != "press")
    return false;
  // The login dialog's OK button is its item 1 ("login.ok" by name), given as "item" or as the first
  // of "args".
  const nlohmann::json item =
      command.contains("item") ? command["item"]
      : command.contains("args") && command["args"].is_array() && !command["args"].empty()
          ? command["args"][0]
          : nlohmann::json();
  return item == 1 || item == "1" || item == "login.ok";
}

LoginGuard::Clock::time_point LoginGuard::FreeFrom(const Record& r) const {
  // With 1 or 2 failures there is no wait. At 3 the wait is 1 s after the last failure, at 4 it is
  // 2 s and at 8 it is 32 s, while at 9 the 64 s is capped to 60 s. From 10 the lock-out runs 15
  // minutes. Clamping the shift at 20 keeps 1L << n in range.
  if (r.failures >= kLockOutAfter) return r.last + kLockOut;
  if (r.failures < kFreeTries) return r.last;
  const auto wait = std::min<Clock::duration>(
      std::chrono::seconds(1L << std::min(r.failures - kFreeTries, 20)), kLongestWait);
  return r.last + wait;
}

LoginGuard::Clock::duration LoginGuard::Wait(const std::string& user, const std::string& address,
                                             Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  Clock::time_point free = now;
  // Both records count, so a new name from a throttled address, or a throttled name from a new
  // address, still waits.
  for (const std::string& key : {UserKey(user), AddressKey(address)}) {
    if (auto it = records_.find(key); it != records_.end() && it->second.failures > 0)
      free = std::max(free, FreeFrom(it->second));
  }
  if (free <= now) return Clock::duration::zero();
  std::fprintf(stderr, "folio-web: log-in of \"%s\" from %s refused: wait %ld s\n", ForLog(user).c_str(),
               address.c_str(), Seconds(free - now));
  return free - now;
}

void LoginGuard::Failed(const std::string& user, const std::string& address, Clock::time_point now) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Pruning before counting makes a record older than kLockOut start again at one failure.
  Forget(now);
  int most = 0;
  for (const std::string& key : {UserKey(user), AddressKey(address)}) {
    Record& r = records_[key];
    ++r.failures;
    r.last = now;
    most = std::max(most, r.failures);
  }
  std::fprintf(stderr, "folio-web: log-in of \"%s\" from %s failed (%d in a row)%s\n", ForLog(user).c_str(),
               address.c_str(), most, most >= kLockOutAfter ? ": locked out" : "");
}

void LoginGuard::Succeeded(const std::string& user, const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  records_.erase(UserKey(user));
  records_.erase(AddressKey(address));
}

void LoginGuard::Forget(Clock::time_point now) {
  // Past the lock-out nothing of an entry matters any more.
  for (auto it = records_.begin(); it != records_.end();) {
    it = now - it->second.last > kLockOut ? records_.erase(it) : std::next(it);
  }
  // Beyond the bound, the oldest go first (made-up names cost the maker, not the server).
  while (records_.size() >= kMostKept) {
    auto oldest = std::min_element(records_.begin(), records_.end(), [](const auto& a, const auto& b) {
      return a.second.last < b.second.last;
    });
    records_.erase(oldest);
  }
}

}  // namespace folio::web
