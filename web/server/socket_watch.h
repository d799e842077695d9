// Keeps the server's WebSockets honest: a socket that has been quiet for a while is pinged, and one
// that has not been heard from (no frame, no pong) by its deadline is hung up, so that a browser gone
// without a word (a dead network, a client that never answers) holds no worker for long. A window
// whose seat went elsewhere is hung up at once.
#ifndef FOLIOSET_WEB_SERVER_SOCKET_WATCH_H_
#define FOLIOSET_WEB_SERVER_SOCKET_WATCH_H_

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace folio::web {

struct SocketTiming {
  std::chrono::milliseconds pingAfter{5000};  // quiet this long: ping (and again as long again)
  std::chrono::milliseconds deadline{15000};  // unheard this long: hang up
};

class SocketWatch {
 public:
  using Timing = SocketTiming;
  explicit SocketWatch(Timing timing = {});
  ~SocketWatch();

  // Watches the socket `socket` of the connection `key`; `ping` sends it a ping frame (called on the
  // watch's thread, never after Remove returned).
  void Add(const void* key, int socket, std::function<void()> ping);
  // Something came from the connection.
  void Heard(const void* key);
  // Hangs the connection up now, after what was written to it.
  void HangUp(const void* key);
  // The connection is closing: forgotten, its socket no more touched. Call before civetweb closes it.
  void Remove(const void* key);

  // How many connections are watched.
  size_t Count();

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    int socket;
    std::function<void()> ping;
    Clock::time_point heard, pinged;
    bool hungUp = false;
  };
  void Run();

  const Timing timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<const void*, Entry> entries_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_SOCKET_WATCH_H_
