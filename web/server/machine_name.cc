/*
 * Builds seat machine names. ServerMachinePrefix joins up to six upper-cased letters and digits
 * from the host name's first label with a five-hex-digit FNV-1a mark of host and seats folder.
 * SeatMachineName appends "-" and the seat number, zero-padded to two digits.
 */
#include "web/server/machine_name.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace folio::web {

namespace {

// FNV-1a: small, stable across builds and machines, which the name's mark needs.
std::uint32_t Fnv1a(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

std::string ServerMachinePrefix(const std::string& hostName, const std::string& seatsDir) {
  std::string host;
  for (unsigned char c : hostName) {
    if (c == '.' || host.size() == 6) break;
    if (std::isalnum(c)) host.push_back(static_cast<char>(std::toupper(c)));
  }
  if (host.empty()) host = "WEB";
  char mark[16];
  // The low 20 bits print as exactly five hex digits, so the prefix is at most 6 + 6 = 12
  // characters.
  std::snprintf(mark, sizeof mark, "-%05X", Fnv1a(hostName + '\n' + seatsDir) & 0xFFFFFu);
  return host + mark;
}

std::string ThisHostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

std::string SeatMachineName(const std::string& prefix, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%02d", number);
  return prefix + digits;
}

}  // namespace folio::web
