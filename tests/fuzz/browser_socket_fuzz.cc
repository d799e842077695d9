// libFuzzer target for the WebSocket path of folio-web: a run of frames as a browser's connection
// delivers them (each: its first byte, two bytes of payload length, the payload) goes through the
// server's frame step, and the same bytes as a connection's wire through the frame reader before it;
// what reaches a host is one line holding one shallow object with a command a browser may send,
// exactly as sent but for line breaks; every answer is JSON; nothing passes once the seat went to
// another window or after a close; a frame longer than taken is refused from its header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "web/server/browser_frame.h"
#include "web/server/browser_json.h"
#include "web/server/command_filter.h"
#include "web/server/frame_reader.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

int Depth(const nlohmann::json& value) {
  int deepest = 0;
  if (value.is_structured()) {
    for (const auto& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
  }
  return 0;
}

// Checks one frame's step; false when the connection ends there.
bool CheckStep(int flags, std::string_view payload, bool moved) {
  const folio::web::FrameStep step = folio::web::ReadBrowserFrame(flags, payload, moved);
  if (moved) Check(step.close && step.forward.empty() && !step.logout);
  if (!step.reply.empty()) Check(nlohmann::json::accept(step.reply));
  if (step.forward.empty()) return !step.close;
  Check((flags & 0x0f) == 0x1 && (flags & 0x80) != 0 && payload.size() <= folio::web::kMaxMessageBytes);
  Check(step.forward.size() == payload.size());
  Check(step.forward.find_first_of("\r\n") == std::string::npos);
  nlohmann::json sent;
  std::string error;
  Check(folio::web::ReadBrowserJson(step.forward, &sent, &error));
  Check(sent.is_object() && !sent.contains("line") && !sent.contains("server") && sent["cmd"].is_string());
  Check(Depth(sent) <= folio::web::kMaxBrowserJsonDepth);
  const std::string cmd = sent["cmd"];
  for (const char* refused :
       {"open", "export", "import-text", "import-picture", "advance", "idle", "expect", "dump"}) {
    Check(cmd != refused);
  }
  std::string again;
  Check(folio::web::FilterCommand(step.forward, &again, &error) && again == step.forward);
  Check(!step.close);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The input as frames already read: each its first byte, two bytes of payload length, the payload.
  size_t at = 0;
  while (at + 3 <= size) {
    const int flags = data[at] & 0xff;
    // The length's top bit marks a window whose seat moved; the rest is the payload's length.
    const unsigned word = data[at + 1] | (data[at + 2] << 8);
    const bool moved = (word & 0x8000) != 0;
    const size_t length = std::min<size_t>(word & 0x7fff, size - at - 3);
    const std::string_view payload(reinterpret_cast<const char*>(data + at + 3), length);
    at += 3 + length;
    if (!CheckStep(flags, payload, moved)) break;
  }

  // The same bytes as they come off a connection: frames are read only as far as their headers allow,
  // a refused header ends the reading there, and each frame read goes the same way.
  size_t taken = 0;
  const folio::web::ReadSome read = [&](char* into, size_t wanted) -> long {
    const size_t n = std::min(wanted, size - taken);
    std::copy_n(data + taken, n, into);
    taken += n;
    return static_cast<long>(n);
  };
  folio::web::BrowserFrame frame;
  for (;;) {
    const size_t before = taken;
    const folio::web::FrameRead got = folio::web::ReadFrame(read, &frame);
    if (got == folio::web::FrameRead::kTooLong) {
      Check(taken - before <= 10 && frame.payload.empty());
      Check(folio::web::RefuseLongFrame(frame.flags).close);
      break;
    }
    if (got != folio::web::FrameRead::kFrame) break;
    Check(frame.payload.size() <= folio::web::FramePayloadLimit(frame.flags));
    if (!CheckStep(frame.flags, frame.payload, false)) break;
  }
  return 0;
}
