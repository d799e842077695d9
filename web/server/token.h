// Seat tokens: the unguessable value of a seat's session cookie, and reading it back from a request.
#ifndef FOLIOSET_WEB_SERVER_TOKEN_H_
#define FOLIOSET_WEB_SERVER_TOKEN_H_

#include <string>
#include <string_view>

namespace folio::web {

inline constexpr std::string_view kSeatCookie = "folio_seat";

// 32 bytes from the kernel's random source as 64 hex digits; empty when the source fails.
std::string NewToken();

// The value of cookie `name` in a Cookie header ("a=1; folio_seat=..."), empty when absent.
std::string CookieValue(std::string_view header, std::string_view name);

// Compares two tokens in time independent of where they differ.
bool SameToken(std::string_view a, std::string_view b);

// The Set-Cookie value for a seat: HttpOnly, SameSite=Strict, Path=/, Secure over TLS.
std::string SeatCookie(const std::string& token, bool secure);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_TOKEN_H_
