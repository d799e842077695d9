#include "web/server/browser_frame.h"

#include <nlohmann/json.hpp>

#include "web/server/browser_json.h"
#include "web/server/command_filter.h"

namespace folio::web {

namespace {

using Json = nlohmann::json;

constexpr int kFinal = 0x80;
constexpr int kOpcode = 0x0f;
constexpr int kText = 0x1, kClose = 0x8, kPing = 0x9;

std::string Refusal(const Json& id, const std::string& error) {
  Json refusal = {{"ok", false}, {"error", error}};
  // The id is given back only when it is one a browser would give (a string or number).
  refusal["id"] = id.is_string() || id.is_number() ? id : Json();
  return refusal.dump();
}

}  // namespace

size_t FramePayloadLimit(int flags) {
  return (flags & kOpcode) >= kClose ? kMaxControlBytes : kMaxMessageBytes;
}

FrameStep RefuseLongFrame(int flags) {
  FrameStep step;
  if ((flags & kOpcode) < kClose) step.reply = Json{{"server", {{"error", "message too long"}}}}.dump();
  step.close = true;
  return step;
}

FrameStep ReadBrowserFrame(int flags, std::string_view payload, bool moved) {
  FrameStep step;
  const int opcode = flags & kOpcode;
  if (opcode == kClose || moved) {
    step.close = true;
    return step;
  }
  if (payload.size() > FramePayloadLimit(flags)) return RefuseLongFrame(flags);
  if (opcode >= kClose) {
    // Control frames: a ping is answered.
    step.pong = opcode == kPing;
    return step;
  }
  if (opcode != kText) return step;
  if ((flags & kFinal) == 0) {
    // Browsers send each message whole; one in pieces would be read as a whole by nobody.
    step.reply = Json{{"server", {{"error", "message in pieces"}}}}.dump();
    step.close = true;
    return step;
  }
  Json message;
  std::string error;
  if (!ReadBrowserJson(payload, &message, &error)) {
    step.reply = Refusal(Json(), error);
    return step;
  }
  if (message.is_object() && message.contains("server")) {
    step.logout = message["server"] == "logout";
    return step;
  }
  if (!FilterCommand(message, payload, &step.forward, &error)) {
    step.reply = Refusal(message.is_object() && message.contains("id") ? message["id"] : Json(), error);
  }
  return step;
}

}  // namespace folio::web
