// The socket under a civetweb connection, which civetweb does not hand out: the server needs it to
// hang up a connection from another thread (a window whose seat moved, a socket gone quiet, a client
// over its share) and to send small frames at once.
#ifndef FOLIOSET_WEB_SERVER_CONNECTION_SOCKET_H_
#define FOLIOSET_WEB_SERVER_CONNECTION_SOCKET_H_

#include <string>
#include <vector>

struct mg_connection;

namespace folio::web {

// One accepted connection of the server, as its socket shows it.
struct OpenSocket {
  int socket;
  unsigned long inode;  // grows with each socket made, so it orders them by age
  std::string client;   // the client's address
};

// The descriptor of the connection's socket, found among the process's sockets by the client's
// address and port and the server's port; -1 when none matches. Call it on the connection's own
// thread, while the connection is open.
int ConnectionSocket(const mg_connection* conn);

// The sockets of this process accepted on `port` (the server's connections).
std::vector<OpenSocket> AcceptedSockets(int port);
// The inode of the socket `socket` (0 when it is not a socket).
unsigned long SocketInode(int socket);

// Ends the connection's reading at once: the thread serving it sees the end of its stream and lets
// the connection go. With `abandonWrites` a write waiting on a peer that reads nothing fails too;
// without, what was written still leaves before the end. The descriptor stays open (civetweb closes it).
void HangUp(int socket, bool abandonWrites);

// Turns off the wait for more data before a small write (Nagle's algorithm), so that a frame
// written in pieces leaves at once.
void SendAtOnce(int socket);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_CONNECTION_SOCKET_H_
