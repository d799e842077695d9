// The HTTP and WebSocket side of folio-web (civetweb): the front end's files, the seat request that
// hands out the session cookie, and the WebSocket that carries one seat's protocol lines.
//
//   GET  /, /app.css, /js/*.js, /dialogs.json   the front end, from memory (assets.h)
//   POST /seat      the seat of the request's cookie, or a new one with its cookie (Set-Cookie), a
//                   claim until its user logs in (SeatTable): 200 {"seat":N,"machine":"WEB-01","new":bool};
//                   503 {"error":"all seats busy"} when every seat is in use by a user logged in
//   GET  /print?document=NAME   the PDF of a page this seat's host printed (printed_pdf.h)
//   GET  /ws        WebSocket of the cookie's seat: text frames are serve protocol lines both ways,
//                   plus the server's own notes {"server":{...}} and the browser's {"server":"logout"}
// Every request naming another host than the server's own (HostNames) is answered 421.
#ifndef FOLIOSET_WEB_SERVER_WEB_SERVER_H_
#define FOLIOSET_WEB_SERVER_WEB_SERVER_H_

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/server/client_share.h"
#include "web/server/desk/desk_routes.h"
#include "web/server/host_names.h"
#include "web/server/login_guard.h"
#include "web/server/overview_routes.h"
#include "web/server/seat_table.h"
#include "web/server/socket_watch.h"

struct mg_context;
struct mg_connection;

namespace folio::web {

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 8080;
  std::string certificate;  // PEM with the key; TLS when set
  int threads = 24;
  std::vector<std::string> hostNames;  // names the server is reached at besides its address and localhost
  SocketWatch::Timing socketTiming;    // when a quiet WebSocket is pinged and a silent one hung up
};

// Open connections one client address may hold (each holds a worker thread): a browser's parallel
// requests for the front end and its WebSocket, several windows, with room to spare.
inline constexpr int kConnectionsPerClient = 32;
// WebSockets one seat may have open: its window, one taking over from it, one reconnecting.
inline constexpr int kSocketsPerSeat = 3;

class WebServer {
 public:
  explicit WebServer(SeatTable* seats) : seats_(seats) {}
  ~WebServer();

  // Starts listening. False with a message (the port taken, a certificate that does not load).
  bool Start(const ServerOptions& options, std::string* error);
  void Stop();
  // The edition overview's previews are kept fresh by this program on this workstation.
  void UsePreviewProgram(const std::string& program, const std::string& root) {
    overview_.UsePreviewProgram(program, root);
  }
  // The address to open in a browser.
  std::string Address() const;

  // civetweb's entries (public for the C callbacks).
  int HandleHttp(::mg_connection* conn);
  // A WebSocket request to /ws: the upgrade, then the connection's frames read here until it ends
  // (0 for any other request, which civetweb passes on).
  int HandleWsUpgrade(::mg_connection* conn);
  int HandleWsConnect(const ::mg_connection* conn);
  void HandleWsReady(::mg_connection* conn);
  int HandleWsData(::mg_connection* conn, int flags, char* data, size_t length);
  void HandleWsClose(const ::mg_connection* conn);

 private:
  void HandleDesk(::mg_connection* conn, const std::string& method, const std::string& path);
  // GET /print?document=NAME[&download=1]: the PDF of a page the asking seat's own host printed.
  void HandlePrint(::mg_connection* conn, const std::string& method);

  SeatTable* seats_;
  OverviewRoutes overview_;
  DeskRoutes desk_;
  mg_context* context_ = nullptr;
  std::atomic<bool> stopping_{false};
  bool tls_ = false;
  HostNames names_;
  std::string address_;
  std::unique_ptr<SocketWatch> watch_;
  std::unique_ptr<ClientShareWatch> share_;
  std::shared_ptr<LoginGuard> logins_ = std::make_shared<LoginGuard>();
  std::mutex socketsMutex_;
  std::mutex attachOrder_;  // a WebSocket's upgrade answered and its seat attached, one at a time
  std::map<const Seat*, int> seatSockets_;  // open WebSockets of each seat
};

}  // namespace folio::web

#endif  // FOLIOSET_WEB_SERVER_WEB_SERVER_H_
