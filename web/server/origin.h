// Same-origin check for requests that act on a seat (the seat request and the WebSocket upgrade).
#ifndef FOLIOSET_WEB_SERVER_ORIGIN_H_
#define FOLIOSET_WEB_SERVER_ORIGIN_H_

#include <string_view>

namespace folio::web {

// True when `origin` (the request's Origin header) names the server the request was sent to: the
// scheme of the connection and the Host header, compared without regard to case. A missing Origin
// is refused: every browser sends one with a WebSocket upgrade and with a POST.
bool SameOrigin(std::string_view origin, std::string_view host, bool tls);

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_ORIGIN_H_
