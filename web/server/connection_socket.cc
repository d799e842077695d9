/*
 * Finds civetweb's sockets by listing the process's descriptors in /proc/self/fd and keeping those
 * with an IPv4 or IPv6 peer and local address. ConnectionSocket matches one against a request's
 * addresses, AcceptedSockets takes all on a local port, and HangUp and SendAtOnce act on a
 * descriptor found so; nothing here closes a descriptor.
 */
#include "web/server/connection_socket.h"

#include <arpa/inet.h>
#include <civetweb.h>
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace folio::web {

namespace {

// The address and port of `address` as text and number.
bool Describe(const sockaddr_storage& address, std::string* text, int* port) {
  // Sized for the longest IPv6 text, which also holds any IPv4 one.
  char buffer[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &in->sin_addr, buffer, sizeof buffer);
    *port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &in->sin6_addr, buffer, sizeof buffer);
    *port = ntohs(in->sin6_port);
  } else {
    // Other families, such as Unix sockets, leave the descriptor out.
    return false;
  }
  *text = buffer;
  return true;
}

struct Connected {
  int socket;
  std::string peer;
  int peerPort, localPort;
};

// Every connected TCP socket of the process; `stop` ends the search early when it says so.
template <typename Stop>
void EachConnected(Stop stop) {
  DIR* fds = opendir("/proc/self/fd");
  if (fds == nullptr) return;
  while (dirent* entry = readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips ".", ".." and the descriptor opendir itself holds.
    if (end == entry->d_name || *end != '\0' || fd == dirfd(fds)) continue;
    sockaddr_storage peer{}, local{};
    socklen_t peerSize = sizeof peer, localSize = sizeof local;
    // getpeername fails on files, pipes and listening or unconnected sockets, so only connected
    // sockets get past.
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
    Connected c{static_cast<int>(fd), {}, 0, 0};
    std::string localText;
    if (!Describe(peer, &c.peer, &c.peerPort) || !Describe(local, &localText, &c.localPort)) continue;
    if (stop(c)) break;
  }
  closedir(fds);
}

}  // namespace

int ConnectionSocket(const mg_connection* conn) {
  const mg_request_info* info = mg_get_request_info(conn);
  if (info == nullptr || info->remote_addr[0] == '\0') return -1;
  int found = -1;
  EachConnected([&](const Connected& c) {
    // The peer is compared as inet_ntop's text with civetweb's remote_addr, so both must spell the
    // address alike.
    if (c.peerPort == info->remote_port && c.localPort == info->server_port && c.peer == info->remote_addr) {
      found = c.socket;
    }
    // Returning true at the first match ends the listing.
    return found >= 0;
  });
  return found;
}

std::vector<OpenSocket> AcceptedSockets(int port) {
  std::vector<OpenSocket> sockets;
  EachConnected([&](const Connected& c) {
    if (c.localPort == port) sockets.push_back(OpenSocket{c.socket, SocketInode(c.socket), c.peer});
    // False keeps the listing going over every descriptor.
    return false;
  });
  return sockets;
}

unsigned long SocketInode(int socket) {
  struct stat about {};
  // Also 0 when fstat fails, as on a descriptor already closed.
  if (fstat(socket, &about) != 0 || !S_ISSOCK(about.st_mode)) return 0;
  return static_cast<unsigned long>(about.st_ino);
}

void HangUp(int socket, bool abandonWrites) {
  if (socket >= 0) shutdown(socket, abandonWrites ? SHUT_RDWR : SHUT_RD);
}

void SendAtOnce(int socket) {
  const int on = 1;
  if (socket >= 0) setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace folio::web
