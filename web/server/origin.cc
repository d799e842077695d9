#include "web/server/origin.h"

#include <string>

#include "web/server/ascii_lower.h"

namespace folio::web {

namespace {

// "host:80" over plain HTTP and "host:443" over TLS are the host itself.
std::string WithoutDefaultPort(std::string hostPort, bool tls) {
  const std::string port = tls ? ":443" : ":80";
  if (hostPort.size() > port.size() && hostPort.compare(hostPort.size() - port.size(), port.size(), port) == 0) {
    hostPort.resize(hostPort.size() - port.size());
  }
  return hostPort;
}

}  // namespace

bool SameOrigin(std::string_view origin, std::string_view host, bool tls) {
  if (origin.empty() || host.empty()) return false;
  const std::string scheme = tls ? "https://" : "http://";
  std::string o = AsciiLower(origin);
  if (o.rfind(scheme, 0) != 0) return false;
  std::string rest = o.substr(scheme.size());
  // Any slash after the scheme fails, even a trailing one, since an Origin holds only scheme, host
  // and port.
  if (rest.find('/') != std::string::npos) return false;
  return WithoutDefaultPort(rest, tls) == WithoutDefaultPort(AsciiLower(host), tls);
}

}  // namespace folio::web
