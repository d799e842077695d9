// The WebSocket path of a browser's message: frame kinds and sizes, nesting, what reaches the host.
#include "web/server/browser_frame.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace folio::web {
namespace {

// First frame bytes as RFC 6455 lays them out: 0x80 is the final-piece bit and the low bits the
// opcode, so kTextFirstPiece is a text opcode without that bit, the opening piece of a fragmented
// message.
constexpr int kText = 0x81, kBinary = 0x82, kClose = 0x88, kPing = 0x89, kPong = 0x8a, kTextFirstPiece = 0x01;

// Builds a state command whose "x" holds `depth` nested arrays; Nested(2) gives
// {"id":"x","cmd":"state","x":[[]]}, so depth counts only the arrays.
std::string Nested(int depth) {
  return R"({"id":"x","cmd":"state","x":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// A text message of exactly `size` bytes that the filter takes.
std::string StateOfSize(size_t size) {
  // The head is 31 bytes and the closing quote and brace 2 more, so the pad is size - 33 bytes
  // (size 40 gives 7 'a's); `size` must be at least 33.
  std::string head = R"({"id":"x","cmd":"state","pad":")";
  return head + std::string(size - head.size() - 2, 'a') + "\"}";
}

// Each row gives a frame and which of the four outputs it must produce; logout must stay false for
// all of them.
TEST(BrowserFrame, FramesInCommandsOut) {
  struct Case {
    const char* what;
    int flags;
    std::string payload;
    bool forwarded, replied, closes, pong;
  } cases[] = {
      {"a command", kText, R"({"id":1,"cmd":"click","args":[10,20]})", true, false, false, false},
      {"nesting within the limit", kText, Nested(7), true, false, false, false},
      {"nesting one deeper", kText, Nested(8), false, true, false, false},
      {"nesting 1000 deep", kText, Nested(1000), false, true, false, false},
      {"nesting in 64 KiB", kText, Nested(32000), false, true, false, false},
      {"a key twice", kText, R"({"cmd":"open","cmd":"state"})", false, true, false, false},
      {"a key twice deeper", kText, R"({"cmd":"set","x":{"a":1,"a":2}})", false, true, false, false},
      {"the longest message", kText, StateOfSize(kMaxMessageBytes), true, false, false, false},
      {"one byte longer", kText, StateOfSize(kMaxMessageBytes + 1), false, true, true, false},
      {"a message in pieces", kTextFirstPiece, R"({"cmd":"state"})", false, true, true, false},
      {"binary", kBinary, "\x01\x02", false, false, false, false},
      {"binary too long", kBinary, std::string(kMaxMessageBytes + 1, 'b'), false, true, true, false},
      {"a ping", kPing, "abc", false, false, false, true},
      {"a ping too long", kPing, std::string(kMaxControlBytes + 1, 'p'), false, false, true, false},
      {"a pong", kPong, "", false, false, false, false},
      {"a close", kClose, "", false, false, true, false},
      {"not JSON", kText, "{\"cmd\":", false, true, false, false},
      {"a server note", kText, R"({"server":"hello"})", false, false, false, false},
  };
  // The third argument false is the case of a window that still holds its seat, as the last test
  // contrasts.
  for (const Case& c : cases) {
    const FrameStep step = ReadBrowserFrame(c.flags, c.payload, false);
    EXPECT_EQ(!step.forward.empty(), c.forwarded) << c.what;
    EXPECT_EQ(!step.reply.empty(), c.replied) << c.what;
    EXPECT_EQ(step.close, c.closes) << c.what;
    EXPECT_EQ(step.pong, c.pong) << c.what;
    EXPECT_FALSE(step.logout) << c.what;
    // Every refusal, even one for text that is not JSON, must itself parse as JSON.
    if (!step.reply.empty()) {
      EXPECT_TRUE(nlohmann::json::accept(step.reply)) << c.what;
    }
  }
}

TEST(BrowserFrame, TheHostGetsTheBrowsersOwnTextOnOneLine) {
  const std::string sent = "{\"id\":7,\r\n \"cmd\":\"type\",\n \"text\":\"a\\nb \\u00e9\"}";
  const FrameStep step = ReadBrowserFrame(kText, sent, false);
  EXPECT_EQ(step.forward, "{\"id\":7,   \"cmd\":\"type\",  \"text\":\"a\\nb \\u00e9\"}");
}

TEST(BrowserFrame, RefusalGivesBackOnlyAPlainId) {
  // A string or number id is echoed back as it was sent; an object id comes back as null.
  for (const auto& [sent, id] : {std::pair<std::string, nlohmann::json>{R"({"id":"k1","cmd":"open"})", "k1"},
                                 {R"({"id":5,"cmd":"open"})", 5},
                                 {R"({"id":{"a":[1]},"cmd":"open"})", nullptr}}) {
    const FrameStep step = ReadBrowserFrame(kText, sent, false);
    ASSERT_FALSE(step.reply.empty()) << sent;
    EXPECT_EQ(nlohmann::json::parse(step.reply)["id"], id) << sent;
  }
}

TEST(BrowserFrame, LogoutAndAMovedWindow) {
  EXPECT_TRUE(ReadBrowserFrame(kText, R"({"server":"logout"})", false).logout);
  // A window whose seat went to another drives nothing and is closed.
  for (const char* sent : {R"({"id":1,"cmd":"undo"})", R"({"server":"logout"})"}) {
    // With the third argument true, a command and a logout note alike are dropped and the socket
    // is closed.
    const FrameStep step = ReadBrowserFrame(kText, sent, true);
    EXPECT_TRUE(step.forward.empty() && !step.logout && step.close) << sent;
  }
}

}  // namespace
}  // namespace folio::web
