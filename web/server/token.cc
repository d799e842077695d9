/*
 * Makes seat tokens from the kernel's random source as lowercase hex, finds a named cookie in a
 * Cookie header, compares two tokens without stopping at the first difference, and builds the
 * seat's Set-Cookie value.
 */
#include "web/server/token.h"

#include <sys/random.h>

#include <cerrno>

namespace folio::web {

std::string NewToken() {
  unsigned char bytes[32];
  size_t done = 0;
  // getrandom may return fewer bytes than asked, so the loop fills all 32; EINTR is retried, and
  // any other failure or a zero return gives an empty token.
  while (done < sizeof bytes) {
    ssize_t n = getrandom(bytes + done, sizeof bytes - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    done += static_cast<size_t>(n);
  }
  static const char kHex[] = "0123456789abcdef";
  std::string token;
  // Each byte becomes two digits, high nibble first: 0xa7 gives "a7".
  for (unsigned char b : bytes) {
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

std::string CookieValue(std::string_view header, std::string_view name) {
  size_t pos = 0;
  while (pos < header.size()) {
    size_t end = header.find(';', pos);
    if (end == std::string_view::npos) end = header.size();
    std::string_view pair = header.substr(pos, end - pos);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // A piece without '=' is skipped; the first piece whose name matches wins.
    size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
      std::string_view value = pair.substr(eq + 1);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      return std::string(value);
    }
    pos = end + 1;
  }
  return {};
}

bool SameToken(std::string_view a, std::string_view b) {
  // Two empty tokens never count as the same.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char diff = 0;
  // Every byte pair is XORed into diff with no early exit.
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

std::string SeatCookie(const std::string& token, bool secure) {
  std::string cookie = std::string(kSeatCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict";
  if (secure) cookie += "; Secure";
  return cookie;
}

}  // namespace folio::web
