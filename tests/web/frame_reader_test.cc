// A browser's WebSocket frames read off its connection: the header decides before the payload is read,
// and the opening handshake's answer.
#include "web/server/frame_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "host/session/serve.h"
#include "web/server/browser_frame.h"
#include "web/server/websocket_upgrade.h"

namespace folio::web {
namespace {

// A frame as a browser sends it: masked, its length in the shortest form unless `lengthBytes` says
// (0: 7 bits, 2, 8), or announcing `announced` bytes with only `payload` following.
std::string Frame(int flags, const std::string& payload, bool masked = true, int lengthBytes = -1,
                  uint64_t announced = UINT64_MAX) {
  // UINT64_MAX means no length was announced, so the header carries the payload's true size.
  const uint64_t length = announced == UINT64_MAX ? payload.size() : announced;
  // Shortest form: 100 bytes fit the 7-bit field, 300 need the 2-byte form and 70000 the 8-byte
  // form.
  if (lengthBytes < 0) lengthBytes = length < 126 ? 0 : length < 65536 ? 2 : 8;
  std::string out(1, static_cast<char>(flags));
  const char maskBit = masked ? '\x80' : 0;
  if (lengthBytes == 0) {
    // The mask bit is the top bit of the second byte, with the 7-bit length below it.
    out += static_cast<char>(maskBit | static_cast<char>(length));
  } else {
    // 126 announces a 2-byte length and 127 an 8-byte one, which the loop below writes most
    // significant byte first.
    out += static_cast<char>(maskBit | (lengthBytes == 2 ? 126 : 127));
    for (int i = lengthBytes - 1; i >= 0; --i) out += static_cast<char>(length >> (i * 8));
  }
  // A fixed mask key: payload byte i is XORed with key byte i % 4, and the reader must undo this.
  const char mask[4] = {'\x12', '\x34', '\x56', '\x78'};
  if (masked) out.append(mask, 4);
  for (size_t i = 0; i < payload.size(); ++i)
    out += masked ? static_cast<char>(payload[i] ^ mask[i % 4]) : payload[i];
  return out;
}

// Reads from `bytes` a few at a time, as a socket gives them, counting what was taken.
struct Wire {
  std::string bytes;
  size_t taken = 0;
  ReadSome reader() {
    return [this](char* into, size_t size) -> long {
      // Each call gives at most 7 bytes, so even a 10-byte header takes two reads, and 0 means the
      // bytes are used up. taken lives in the Wire, so a new reader continues where the last one
      // stopped.
      const size_t n = std::min({size, bytes.size() - taken, size_t{7}});
      std::copy_n(bytes.data() + taken, n, into);
      taken += n;
      return static_cast<long>(n);
    };
  }
};

TEST(FrameReader, TheHeaderDecidesBeforeThePayloadIsRead) {
  const std::string longest(kMaxMessageBytes, 'm');
  // taken shows how far the reader went. A refused length stops after 10 bytes (2 plus the 8-byte
  // length), before the mask and payload. The ping's 4 is 2 bytes plus a 2-byte length of 126, and
  // unmasked or reserved-bit frames stop after 2. The 10-byte header of the longest message means
  // kMaxMessageBytes is at least 65536.
  struct Case {
    const char* what;
    std::string wire;
    FrameRead result;
    size_t taken;  // bytes read off the connection
  } cases[] = {
      {"a short text", Frame(0x81, "{\"cmd\":\"state\"}"), FrameRead::kFrame, 2 + 4 + 15},
      {"the longest message", Frame(0x81, longest), FrameRead::kFrame, 10 + 4 + kMaxMessageBytes},
      {"a short text in the 64-bit form", Frame(0x81, "abc", true, 8), FrameRead::kFrame, 10 + 4 + 3},
      {"one byte over", Frame(0x81, "", true, 8, kMaxMessageBytes + 1), FrameRead::kTooLong, 10},
      {"300 MB announced", Frame(0x81, "xxxx", true, 8, 300u << 20), FrameRead::kTooLong, 10},
      {"a binary frame of 300 MB", Frame(0x82, "", true, 8, 300u << 20), FrameRead::kTooLong, 10},
      {"a continuation of 2 GB", Frame(0x00, "", true, 8, 2ull << 30), FrameRead::kTooLong, 10},
      {"a ping longer than control frames are", Frame(0x89, std::string(126, 'p')), FrameRead::kTooLong, 4},
      {"a length with its top bit", Frame(0x81, "", true, 8, 1ull << 63), FrameRead::kBad, 10},
      {"unmasked", Frame(0x81, "abc", false), FrameRead::kBad, 2},
      {"a reserved bit", Frame(0xc1, "abc"), FrameRead::kBad, 2},
      {"the connection ends in the payload", Frame(0x81, "abc").substr(0, 8), FrameRead::kEnd, 8},
      {"the connection ends in the length", Frame(0x81, "", true, 8, 5).substr(0, 5), FrameRead::kEnd, 5},
      {"nothing", "", FrameRead::kEnd, 0},
  };
  for (const Case& c : cases) {
    Wire wire{c.wire};
    BrowserFrame frame;
    EXPECT_EQ(ReadFrame(wire.reader(), &frame), c.result) << c.what;
    EXPECT_EQ(wire.taken, c.taken) << c.what;
    // flags hold the first byte even for a refused frame, and stay 0 when nothing arrived.
    EXPECT_EQ(frame.flags, c.wire.empty() ? 0 : static_cast<unsigned char>(c.wire[0])) << c.what;
    // A frame refused for its length must leave no payload behind.
    if (c.result == FrameRead::kTooLong) {
      EXPECT_TRUE(frame.payload.empty()) << c.what;
    }
  }
}

TEST(FrameReader, FramesFollowOneAnotherAndComeUnmasked) {
  // Three frames share one wire: a text, a ping and a close, each read in turn by a fresh reader
  // over the same Wire.
  Wire wire{Frame(0x81, "{\"id\":1,\"cmd\":\"state\"}") + Frame(0x89, "ping!") + Frame(0x88, "")};
  BrowserFrame frame;
  ASSERT_EQ(ReadFrame(wire.reader(), &frame), FrameRead::kFrame);
  EXPECT_EQ(frame.payload, "{\"id\":1,\"cmd\":\"state\"}");
  ASSERT_EQ(ReadFrame(wire.reader(), &frame), FrameRead::kFrame);
  EXPECT_EQ(frame.flags, 0x89);
  EXPECT_EQ(frame.payload, "ping!");
  ASSERT_EQ(ReadFrame(wire.reader(), &frame), FrameRead::kFrame);
  EXPECT_EQ(frame.flags, 0x88);
  // The wire is empty after the close frame, so the next read reports the end.
  EXPECT_EQ(ReadFrame(wire.reader(), &frame), FrameRead::kEnd);
}

TEST(FrameReader, ALongFrameIsRefusedToTheBrowserAndClosed) {
  // A too-long text frame gets a reply naming the cause, and the connection closes; a too-long
  // control frame only closes.
  const FrameStep text = RefuseLongFrame(0x81);
  EXPECT_TRUE(text.close);
  EXPECT_NE(text.reply.find("message too long"), std::string::npos);
  EXPECT_TRUE(RefuseLongFrame(0x89).close);
  EXPECT_TRUE(RefuseLongFrame(0x89).reply.empty());  // control frames get no message
}

TEST(WebSocketUpgrade, AnswersTheKeyAndRefusesOthers) {
  // The protocol's own example key and answer.
  EXPECT_EQ(WebSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
  EXPECT_NE(WebSocketSwitch("dGhlIHNhbXBsZSBub25jZQ==").find("101 Switching Protocols"), std::string::npos);
  // The refused keys are empty, unpadded, one padding byte short, holding a CR, carrying an extra
  // header line, and holding a character outside base64. Both functions must give an empty result
  // for each.
  for (const char* bad :
       {"", "dGhlIHNhbXBsZSBub25jZQ", "dGhlIHNhbXBsZSBub25jZQ=", "dGhlIHNhbXBsZSBub25jZ\r==",
        "dGhlIHNhbXBsZSBub25jZQ==\r\nX-Evil: 1", "dGhlIHNhbXBsZSBub25jZ?=="}) {
    EXPECT_EQ(WebSocketAccept(bad), "") << bad;
    EXPECT_EQ(WebSocketSwitch(bad), "") << bad;
  }
  // SHA-1 across a block boundary (the padding's length in a block of its own).
  EXPECT_EQ(host::Base64(Sha1(std::string(56, 'a'))), "wtszD2CDhUyZ1LW/tujynyAb5pk=");
}

}  // namespace
}  // namespace folio::web
