/*
 * Decides whether a request's Host header names this server. The constructor builds a lower-case
 * list from the loopback names, the bind address unless it is a wildcard, and the extra names.
 * Known reduces the header to a bare name, accepts any numeric address under a wildcard bind, and
 * otherwise looks the name up.
 */
#include "web/server/host_names.h"

#include <arpa/inet.h>

#include <algorithm>

#include "web/server/ascii_lower.h"

namespace folio::web {

namespace {

bool IsAddress(const std::string& name) {
  unsigned char buffer[16];
  return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

// The name of a Host header without its port, an IPv6 address without its brackets; empty when the
// header is malformed.
std::string NameOf(std::string_view host) {
  // Only a port may follow the closing bracket: "[::1]:8080" gives "::1", while "[::1]x" or a
  // missing "]" gives an empty name.
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string_view::npos) return {};
    std::string_view rest = host.substr(close + 1);
    if (!rest.empty() && rest.front() != ':') return {};
    return AsciiLower(host.substr(1, close - 1));
  }
  const size_t colon = host.find(':');
  return AsciiLower(host.substr(0, colon));
}

}  // namespace

HostNames::HostNames(const std::string& bind, const std::vector<std::string>& extra) {
  names_ = {"localhost", "127.0.0.1", "::1"};
  const std::string address =
      AsciiLower(bind.size() > 1 && bind.front() == '[' ? bind.substr(1, bind.size() - 2) : bind);
  anyAddress_ = address == "0.0.0.0" || address == "::";
  if (!anyAddress_) names_.push_back(address);
  for (const std::string& name : extra) names_.push_back(NameOf(name));
}

bool HostNames::Known(std::string_view host) const {
  const std::string name = NameOf(host);
  // An empty name from a malformed header is refused here, before the lookup.
  if (name.empty()) return false;
  if (anyAddress_ && IsAddress(name)) return true;
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

}  // namespace folio::web
