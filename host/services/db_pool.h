// The database connections the host opens for the plug-in, kept open between its uses.
//
// The plug-in opens and closes a connection for nearly every operation (opening a page and flowing a
// story takes about fifteen), as it may where the driver manager keeps connections open for it. Each
// new one costs the handshake, the login and the driver's session set-up: ten round trips on a
// network. So a connection the plug-in closes goes back to an idle list kept per data source, user
// and password, and the next open with the same three takes it again.
//
// Nothing carries over from one use to the next: a connection given back is rolled back and put back
// to autocommit (the one connection attribute the plug-in changes), and is closed instead when that
// fails. A connection taken from the list is asked whether it is alive (the driver pings the server,
// which may have restarted, or the cluster node died); a dead one is closed and the next one tried,
// then a new one opened. Idle connections older than the idle limit are closed rather than reused.
//
// A connection found dead (at the ping, or given back and failing its reset) most likely shares its
// server with the other idle ones of its key: they are closed with it, unasked. Asking each would
// cost the driver's read time-out apiece where that server hangs (a cluster node frozen), and a new
// connection costs only the handshake.
#ifndef FOLIOSET_HOST_SERVICES_DB_POOL_H_
#define FOLIOSET_HOST_SERVICES_DB_POOL_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "newsroom/lib/db_connect.h"

namespace folio::host {

class DbPool {
 public:
  using Clock = std::chrono::steady_clock;
  struct Options {
    size_t perKey = 4;  // idle connections kept per data source, user and password; 0: no pooling
    std::chrono::seconds idleLimit{60};
  };
  // The options from the environment: FOLIO_DB_POOL "0" or "off" turns pooling off (every close
  // closes, as without a pool), a number from 1 to 64 is the idle connections kept per key.
  static Options FromEnvironment();

  explicit DbPool(Options options = FromEnvironment());
  ~DbPool();  // closes the idle connections
  DbPool(const DbPool&) = delete;
  DbPool& operator=(const DbPool&) = delete;

  // An open connection for the three: an idle one that is alive, else a new one. 1 on success with
  // both handles set; 0 with both null when the database cannot be reached.
  int open(const char* dsn, const char* user, const char* password, void** environment, void** connection);
  // Gives back a connection from open: kept idle when it can be reset and there is room, else
  // closed. A connection the pool did not open is closed.
  void close(void* environment, void* connection);
  // Closes every idle connection (the host's end).
  void closeIdle();

  size_t idleCount() const;
  // Replaces the clock that ages idle connections (tests).
  void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

 private:
  using Key = std::tuple<std::string, std::string, std::string>;
  struct Idle {
    void* environment;
    void* connection;
    Clock::time_point since;
  };
  static void Disconnect(void* environment, void* connection);
  static bool Reset(void* connection);
  static bool Alive(void* connection);
  // Closes the idle connections of a key that waited longer than the idle limit.
  void dropAged(std::vector<Idle>& list);
  // Closes every idle connection of the key.
  void dropKey(const Key& key);

  Options options_;
  newsroom::DbConnector connector_;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  mutable std::mutex mutex_;
  std::map<Key, std::vector<Idle>> idle_;  // most recently given back last
  std::map<void*, Key> inUse_;             // connection handle -> its key
};

}  // namespace folio::host

#endif  // FOLIOSET_HOST_SERVICES_DB_POOL_H_
