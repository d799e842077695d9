// The names this server answers to. A page whose name someone else's DNS points at the server (a
// rebinding) must not be served, nor get a seat, a WebSocket or the overview: the request's Host
// header has to name the server as it was started.
#ifndef FOLIOSET_WEB_SERVER_HOST_NAMES_H_
#define FOLIOSET_WEB_SERVER_HOST_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace folio::web {

class HostNames {
 public:
  // `bind` is the listening address; `extra` the names given with --host-name. Taken always:
  // localhost and the loopback addresses. Taken for a wildcard bind (0.0.0.0, ::): any address
  // written as digits, which no other site's DNS can stand for.
  HostNames(const std::string& bind, const std::vector<std::string>& extra);
  HostNames() : HostNames("127.0.0.1", {}) {}

  // True when `host` (a Host header: name or address, optionally with a port; an IPv6 address in
  // brackets) is one of the server's names, compared without regard to case.
  bool Known(std::string_view host) const;

 private:
  std::vector<std::string> names_;  // lower case, IPv6 addresses without brackets
  bool anyAddress_ = false;
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_HOST_NAMES_H_
