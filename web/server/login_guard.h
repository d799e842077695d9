// Wrong passwords cost time. Each failed log-in of a user name, and each from a client address,
// makes the next try of that name or from that address wait longer, and many in a row lock them
// out for a while; a log-in that succeeds clears the name and the address. Every failure and every
// refusal is written to the server's log. What is kept is bounded: old entries are forgotten, and
// no more than a fixed number are kept however many names a browser makes up.
#ifndef FOLIOSET_WEB_SERVER_LOGIN_GUARD_H_
#define FOLIOSET_WEB_SERVER_LOGIN_GUARD_H_

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace folio::web {

class LoginGuard {
 public:
  using Clock = std::chrono::steady_clock;

  // Tries free of any wait; then 1 s, 2 s, 4 s ... up to kLongestWait; at kLockOutAfter failures in a
  // row the name or address is locked out for kLockOut.
  static constexpr int kFreeTries = 3;
  static constexpr std::chrono::seconds kLongestWait{60};
  static constexpr int kLockOutAfter = 10;
  static constexpr std::chrono::minutes kLockOut{15};
  static constexpr size_t kMostKept = 4096;

  // How long a try of `user` from `address` must still wait (zero: it may go now). A try refused is
  // logged.
  Clock::duration Wait(const std::string& user, const std::string& address, Clock::time_point now);
  // The try failed (logged) or succeeded.
  void Failed(const std::string& user, const std::string& address, Clock::time_point now);
  void Succeeded(const std::string& user, const std::string& address);

  // Whether a browser's command line tries a log-in: it presses the login dialog's OK.
  static bool TriesLogIn(const std::string& line);

 private:
  struct Record {
    int failures = 0;
    Clock::time_point last;
  };
  Clock::time_point FreeFrom(const Record& r) const;
  void Forget(Clock::time_point now);

  std::mutex mutex_;
  std::map<std::string, Record> records_;  // "user NAME" and "address ADDR"
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_LOGIN_GUARD_H_
