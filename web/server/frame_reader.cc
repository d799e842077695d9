/*
 * Reads one masked browser WebSocket frame through a caller-given read function and unmasks its
 * payload into a BrowserFrame.
 */
#include "web/server/frame_reader.h"

#include <cstdint>

#include "web/server/browser_frame.h"

namespace folio::web {

namespace {

bool ReadExactly(const ReadSome& read, char* into, size_t size) {
  // Keeps reading until size bytes arrive; a read of zero or less makes the caller return kEnd.
  for (size_t got = 0; got < size;) {
    const long n = read(into + got, size - got);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FrameRead ReadFrame(const ReadSome& read, BrowserFrame* frame) {
  unsigned char head[2];
  if (!ReadExactly(read, reinterpret_cast<char*>(head), 2)) return FrameRead::kEnd;
  frame->flags = head[0];
  frame->payload.clear();
  // No extension was agreed, so the reserved bits are clear; a browser masks every frame it sends.
  if ((head[0] & 0x70) != 0 || (head[1] & 0x80) == 0) return FrameRead::kBad;
  uint64_t length = head[1] & 0x7f;
  // 126 means a 16-bit big-endian length follows, 127 a 64-bit one. Example: 126 then bytes 0x01
  // 0x00 give 256.
  if (length >= 126) {
    unsigned char extended[8];
    const size_t bytes = length == 126 ? 2 : 8;
    if (!ReadExactly(read, reinterpret_cast<char*>(extended), bytes)) return FrameRead::kEnd;
    length = 0;
    for (size_t i = 0; i < bytes; ++i) length = length << 8 | extended[i];
    if (length >> 63) return FrameRead::kBad;
  }
  // The limit depends on the frame's flags and is checked before the payload is read, so an
  // oversized payload is never buffered.
  if (length > FramePayloadLimit(frame->flags)) return FrameRead::kTooLong;
  unsigned char mask[4];
  if (!ReadExactly(read, reinterpret_cast<char*>(mask), 4)) return FrameRead::kEnd;
  frame->payload.resize(static_cast<size_t>(length));
  if (!ReadExactly(read, frame->payload.data(), frame->payload.size())) return FrameRead::kEnd;
  for (size_t i = 0; i < frame->payload.size(); ++i)
    frame->payload[i] = static_cast<char>(frame->payload[i] ^ mask[i % 4]);
  return FrameRead::kFrame;
}

}  // namespace folio::web
