/*
 * Answers a WebSocket upgrade request. WebSocketSwitch gets the accept value from WebSocketAccept
 * and wraps it in the 101 response, or returns empty when the key is rejected. WebSocketAccept
 * checks the key's shape, appends the fixed suffix, hashes the result with the local Sha1 and
 * base64-encodes the digest through host::Base64. No state is kept between calls.
 */
#include "web/server/websocket_upgrade.h"

#include <array>
#include <cstdint>

#include "host/session/serve.h"

namespace folio::web {

namespace {

// Callers pass only 1, 5 or 30. A bits of 0 would shift by 32, which C++ leaves undefined.
uint32_t Rotate(uint32_t value, int bits) { return value << bits | value >> (32 - bits); }

}  // namespace

std::string Sha1(std::string_view bytes) {
  std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  std::string message(bytes);
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  message.push_back(static_cast<char>(0x80));
  while (message.size() % 64 != 56) message.push_back('\0');
  for (int i = 7; i >= 0; --i) message.push_back(static_cast<char>(bits >> (i * 8)));
  for (size_t block = 0; block < message.size(); block += 64) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const unsigned char*>(message.data() + block + i * 4);
      w[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
    }
    for (int i = 16; i < 80; ++i) w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
      uint32_t f, k;
      if (i < 20) {
        f = (b & c) | (~b & d), k = 0x5A827999;
      } else if (i < 40) {
        f = b ^ c ^ d, k = 0x6ED9EBA1;
      } else if (i < 60) {
        f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
      } else {
        f = b ^ c ^ d, k = 0xCA62C1D6;
      }
      const uint32_t next = Rotate(a, 5) + f + e + k + w[i];
      e = d, d = c, c = Rotate(b, 30), b = a, a = next;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
  }
  std::string digest;
  for (uint32_t word : h) {
    for (int i = 3; i >= 0; --i) digest.push_back(static_cast<char>(word >> (i * 8)));
  }
  return digest;
}

std::string WebSocketAccept(std::string_view key) {
  // 16 bytes in base64: 22 characters of the alphabet and "==".
  if (key.size() != 24 || key.substr(22) != "==") return {};
  // Only letters, digits, '+' and '/' pass, so URL-safe base64 with '-' or '_' is rejected.
  for (char c : key.substr(0, 22)) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '+' && c != '/') return {};
  }
  return host::Base64(Sha1(std::string(key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
}

std::string WebSocketSwitch(std::string_view key) {
  const std::string accept = WebSocketAccept(key);
  if (accept.empty()) return {};
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: "
         "Upgrade\r\nSec-WebSocket-Accept: " +
         accept + "\r\n\r\n";
}

}  // namespace folio::web
