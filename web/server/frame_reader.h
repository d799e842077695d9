// Reads a browser's WebSocket frames off its connection one at a time, and decides from each frame's
// header whether its payload is read at all: a frame longer than the server takes is refused before
// one byte of its payload is read, so that what a browser announces costs no memory.
#ifndef FOLIOSET_WEB_SERVER_FRAME_READER_H_
#define FOLIOSET_WEB_SERVER_FRAME_READER_H_

#include <cstddef>
#include <functional>
#include <string>

namespace folio::web {

// Reads up to `size` bytes into `buffer`: how many were read, 0 or less when the connection ended.
using ReadSome = std::function<long(char* buffer, size_t size)>;

struct BrowserFrame {
  int flags = 0;        // the frame's first byte (FIN and opcode)
  std::string payload;  // unmasked
};

enum class FrameRead {
  kFrame,    // a whole frame in `frame`
  kTooLong,  // its header announced more than the server takes (only `flags` set): nothing more read
  kBad,      // not a frame a browser sends (unmasked, reserved bits, a length out of range)
  kEnd,      // the connection ended (before or within a frame)
};

FrameRead ReadFrame(const ReadSome& read, BrowserFrame* frame);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_FRAME_READER_H_
