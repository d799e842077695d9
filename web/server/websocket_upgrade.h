// The WebSocket opening handshake as the server answers it: the key a browser sends proves nothing
// but that the server read it, so its answer is the key's SHA-1 with the protocol's fixed suffix.
#ifndef FOLIOSET_WEB_SERVER_WEBSOCKET_UPGRADE_H_
#define FOLIOSET_WEB_SERVER_WEBSOCKET_UPGRADE_H_

#include <string>
#include <string_view>

namespace folio::web {

// SHA-1 of bytes (20 bytes).
std::string Sha1(std::string_view bytes);

// The Sec-WebSocket-Accept value for a request's Sec-WebSocket-Key; empty when the key is not the
// 16 bytes in base64 that a browser sends.
std::string WebSocketAccept(std::string_view key);

// The 101 answer that makes the connection a WebSocket, for a request's key; empty for a bad key.
std::string WebSocketSwitch(std::string_view key);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_WEBSOCKET_UPGRADE_H_
