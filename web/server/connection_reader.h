// Reading what a browser sends on a connection whose HTTP civetweb finished (a WebSocket the server
// reads itself): straight from its socket, or through its TLS session over TLS. civetweb hands out
// neither, so the server's TLS context notes each session whose handshake finished, by its socket.
#ifndef FOLIOSET_WEB_SERVER_CONNECTION_READER_H_
#define FOLIOSET_WEB_SERVER_CONNECTION_READER_H_

#include <atomic>

#include "web/server/frame_reader.h"

namespace folio::web {

// Makes the TLS context `sslContext` (civetweb's, an SSL_CTX) note its sessions. False when this
// build cannot read TLS sessions itself.
bool NoteTlsSessions(void* sslContext);

// A reader of the connection on `socket` (over TLS: of its session), which waits for data in short
// turns and ends when `stop` is set, the socket is shut down or the peer goes. Null over TLS when
// the session is not known.
ReadSome ConnectionReader(int socket, bool tls, const std::atomic<bool>* stop);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_CONNECTION_READER_H_
