// What the server does with one WebSocket frame from a browser's seat connection, decided apart from
// the connection so that every frame a browser can send is checked (and fuzzed) in one place.
//
// Text frames carry serve protocol lines for the seat's host, or the browser's own notes
// {"server":"logout"}; every other kind of frame is let pass, a ping answered, a close closes.
#ifndef FOLIOSET_WEB_SERVER_BROWSER_FRAME_H_
#define FOLIOSET_WEB_SERVER_BROWSER_FRAME_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace folio::web {

// Longest WebSocket message taken from a browser; a longer one closes the connection.
inline constexpr size_t kMaxMessageBytes = 64 * 1024;
// Longest payload of a control frame (ping, pong, close) in the WebSocket protocol.
inline constexpr size_t kMaxControlBytes = 125;

struct FrameStep {
  std::string reply;    // a text frame for the browser, sent first when not empty
  std::string forward;  // one command line for the seat's host, when not empty
  bool pong = false;    // answer the ping with its own payload
  bool logout = false;  // the browser ends its seat
  bool close = false;   // close the connection
};

// The longest payload taken in a frame of this first byte: a control frame's or a message's.
size_t FramePayloadLimit(int flags);
// What is done with a frame whose payload is longer than that: the browser is told (a message) and the
// connection closed.
FrameStep RefuseLongFrame(int flags);

// `flags` is the frame's first byte (FIN and opcode), `payload` its unmasked payload. `moved` is set
// once the seat went to another window: nothing more is taken from this one.
FrameStep ReadBrowserFrame(int flags, std::string_view payload, bool moved);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_BROWSER_FRAME_H_
