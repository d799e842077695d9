/*
 * Hangs up, every 200 ms on its own thread, the connections on the server's port beyond each
 * client address's share, chosen by OverShare, until the destructor sets stopping_ and wakes the
 * thread.
 */
#include "web/server/client_share.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace folio::web {

std::vector<OpenSocket> OverShare(std::vector<OpenSocket> sockets, int perClient) {
  std::sort(sockets.begin(), sockets.end(),
            [](const OpenSocket& a, const OpenSocket& b) { return a.inode < b.inode; });
  std::map<std::string, int> held;
  std::vector<OpenSocket> over;
  for (const OpenSocket& s : sockets) {
    // Sockets come in inode order, so with perClient 2 a client at inodes 5, 9 and 12 loses only
    // 12.
    if (++held[s.client] > perClient) over.push_back(s);
  }
  return over;
}

// thread_ is the last member, so Run starts only after the fields it reads are built.
ClientShareWatch::ClientShareWatch(int port, int perClient)
    : port_(port), perClient_(perClient), thread_([this] { Run(); }) {}

ClientShareWatch::~ClientShareWatch() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ClientShareWatch::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; })) {
    for (const OpenSocket& s : OverShare(AcceptedSockets(port_), perClient_)) {
      // Still the socket looked at (its number not given to a newer one meanwhile).
      if (SocketInode(s.socket) == s.inode) HangUp(s.socket, true);
    }
  }
}

}  // namespace folio::web
