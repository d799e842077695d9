// Each client's share of the server's connections. Every open connection holds one of civetweb's
// worker threads from the moment it is taken up, even before its client sends a byte, so one client
// address (a script, a page left opening sockets) may hold only so many: a watch looks over the
// server's sockets a few times a second and hangs up a client's newest ones beyond its share.
#ifndef FOLIOSET_WEB_SERVER_CLIENT_SHARE_H_
#define FOLIOSET_WEB_SERVER_CLIENT_SHARE_H_

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "web/server/connection_socket.h"

namespace folio::web {

// The sockets to hang up so that no client holds more than `perClient`: each client's newest.
std::vector<OpenSocket> OverShare(std::vector<OpenSocket> sockets, int perClient);

class ClientShareWatch {
 public:
  // Watches the connections accepted on `port`.
  ClientShareWatch(int port, int perClient);
  ~ClientShareWatch();

 private:
  void Run();

  const int port_, perClient_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_CLIENT_SHARE_H_
