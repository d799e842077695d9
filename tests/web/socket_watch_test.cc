// The server's hold on its connections: a silent WebSocket is pinged and hung up by its deadline, one
// that answers is kept, a moved one is hung up at once; a client's newest connections beyond its share.
#include "web/server/socket_watch.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

#include "web/server/client_share.h"

namespace folio::web {
namespace {

using namespace std::chrono_literals;

// A connected pair: the server's end is watched, the client's end sees it hung up.
struct Pair {
  int server = -1, client = -1;
  Pair() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    server = fds[0];
    client = fds[1];
  }
  ~Pair() {
    close(server);
    close(client);
  }
  // True when the client sees the end of the stream within `limit`.
  bool EndedWithin(std::chrono::milliseconds limit) const {
    pollfd p{client, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(limit.count())) != 1) return false;
    char byte;
    return read(client, &byte, 1) == 0;
  }
};

TEST(SocketWatch, SilentIsPingedThenHungUpAnsweringIsKept) {
  SocketWatch watch({50ms, 300ms});
  Pair silent, answering;
  std::atomic<int> pings{0};
  watch.Add(&silent, silent.server, [&] { ++pings; });
  watch.Add(&answering, answering.server, [] {});
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 600ms) {
    watch.Heard(&answering);
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_GE(pings.load(), 2);
  EXPECT_TRUE(silent.EndedWithin(0ms)) << "hung up by its deadline";
  EXPECT_FALSE(answering.EndedWithin(0ms)) << "heard from, kept";
  watch.Remove(&silent);
  watch.Remove(&answering);
  EXPECT_EQ(watch.Count(), 0u);
}

TEST(SocketWatch, MovedIsHungUpAtOnceAndRemovedIsNotTouched) {
  SocketWatch watch({10s, 30s});
  Pair moved, removed;
  watch.Add(&moved, moved.server, [] {});
  watch.Add(&removed, removed.server, [] {});
  ASSERT_EQ(write(moved.server, "x", 1), 1);
  watch.HangUp(&moved);
  char byte;
  EXPECT_EQ(read(moved.client, &byte, 1), 1) << "what was written still arrives";
  // The thread serving the connection, waiting to read, sees its end at once and closes it.
  pollfd p{moved.server, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 100), 1);
  EXPECT_EQ(read(moved.server, &byte, 1), 0);
  watch.Remove(&removed);
  watch.HangUp(&removed);
  EXPECT_FALSE(removed.EndedWithin(50ms));
}

TEST(ClientShare, EachClientsNewestBeyondItsShare) {
  const std::vector<OpenSocket> open = {
      {7, 107, "127.0.0.2"}, {3, 103, "127.0.0.2"}, {5, 105, "127.0.0.1"},
      {9, 109, "127.0.0.2"}, {4, 104, "127.0.0.2"}, {6, 106, "127.0.0.1"},
  };
  std::vector<int> over;
  for (const OpenSocket& s : OverShare(open, 2)) over.push_back(s.socket);
  EXPECT_EQ(over, (std::vector<int>{7, 9}));
  EXPECT_TRUE(OverShare(open, 4).empty());
}

}  // namespace
}  // namespace folio::web
