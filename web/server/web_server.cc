#include "web/server/web_server.h"

#include <civetweb.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <strings.h>

#include <cstring>
#include <memory>

#include "companions/common/workstation_settings.h"
#include "web/server/assets.h"
#include "web/server/browser_frame.h"
#include "web/server/command_filter.h"
#include "web/server/connection_reader.h"
#include "web/server/connection_socket.h"
#include "web/server/desk/desk_import.h"
#include "web/server/desk/desk_picture.h"
#include "web/server/desk/desk_request.h"
#include "web/server/desk/desk_routes.h"
#include "web/server/frame_reader.h"
#include "web/server/origin.h"
#include "web/server/printed_pdf.h"
#include "web/server/token.h"
#include "web/server/websocket_upgrade.h"

namespace folio::web {

using Json = nlohmann::json;

namespace {

// What a connection of the WebSocket carries: its seat, and whether the seat went to another window.
struct WsLink {
  std::shared_ptr<Seat> seat;
  std::atomic<bool> moved{false};
  bool counted = false;  // in the seat's count of open WebSockets
};

const char* Header(const mg_connection* conn, const char* name) {
  const char* value = mg_get_header(conn, name);
  return value != nullptr ? value : "";
}

std::string SeatToken(const mg_connection* conn) {
  return CookieValue(Header(conn, "Cookie"), kSeatCookie);
}

// Headers every answer carries: nothing cached, no framing by other sites, scripts only from here.
constexpr const char* kCommonHeaders =
    "Cache-Control: no-store\r\n"
    "X-Content-Type-Options: nosniff\r\n"
    "X-Frame-Options: DENY\r\n"
    "Referrer-Policy: no-referrer\r\n"
    "Content-Security-Policy: default-src 'self'; img-src 'self' data: blob:; style-src 'self'; "
    "connect-src 'self'; frame-ancestors 'none'\r\n";

void Reply(mg_connection* conn, int status, const char* reason, std::string_view type, std::string_view body,
           const std::string& extraHeaders = {}) {
  // Over TLS the browser is told to come back only over TLS.
  const mg_request_info* request = mg_get_request_info(conn);
  const char* hsts = request != nullptr && request->is_ssl ? "Strict-Transport-Security: max-age=31536000\r\n" : "";
  mg_printf(conn, "HTTP/1.1 %d %s\r\nContent-Type: %.*s\r\nContent-Length: %zu\r\n%s%s%s\r\n", status, reason,
            static_cast<int>(type.size()), type.data(), body.size(), kCommonHeaders, hsts, extraHeaders.c_str());
  mg_write(conn, body.data(), body.size());
}

void ReplyJson(mg_connection* conn, int status, const char* reason, const Json& body,
               const std::string& extraHeaders = {}) {
  Reply(conn, status, reason, "application/json", body.dump(), extraHeaders);
}

// The answer to a seat's claim: the seat, its machine name, and the commands its browser may send.
Json SeatClaimed(const Seat& seat, bool isNew) {
  return {{"seat", seat.number()}, {"machine", seat.machine()}, {"new", isNew}, {"commands", BrowserCommands()}};
}

void WsSend(mg_connection* conn, const std::string& text) {
  mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
}

int HttpEntry(mg_connection* conn, void* self) { return static_cast<WebServer*>(self)->HandleHttp(conn); }
int BeginRequestEntry(mg_connection* conn) {
  return static_cast<WebServer*>(mg_get_user_data(mg_get_context(conn)))->HandleWsUpgrade(conn);
}
int InitTlsEntry(void* sslContext, void*) {
  NoteTlsSessions(sslContext);
  return 0;  // civetweb loads the certificate
}

// Whether a header's comma-separated value lists `word` (any case).
bool Lists(const char* value, std::string_view word) {
  std::string_view rest(value);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (item.size() == word.size() && strncasecmp(item.data(), word.data(), word.size()) == 0) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

}  // namespace

WebServer::~WebServer() { Stop(); }

bool WebServer::Start(const ServerOptions& options, std::string* error) {
  tls_ = !options.certificate.empty();
  names_ = HostNames(options.bind, options.hostNames);
  mg_init_library(tls_ ? MG_FEATURES_SSL : 0);
  const std::string bind = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;
  const std::string ports = bind + ":" + std::to_string(options.port) + (tls_ ? "s" : "");
  const std::string threads = std::to_string(options.threads);
  std::vector<const char*> config = {
      "listening_ports", ports.c_str(),
      "num_threads", threads.c_str(),
      // Request line and headers together; a longer request is refused.
      "max_request_size", "16384",
      // A connection that does not finish its request (or a write its client does not take) within
      // this holds its worker no longer.
      "request_timeout_ms", "10000",
      "enable_keep_alive", "yes",
  };
  if (tls_) {
    config.push_back("ssl_certificate");
    config.push_back(options.certificate.c_str());
    config.push_back("ssl_protocol_version");
    config.push_back("4");  // TLS 1.2 and newer
  }
  config.push_back(nullptr);
  watch_ = std::make_unique<SocketWatch>(options.socketTiming);
  mg_callbacks callbacks{};
  // The WebSocket is the server's own (HandleWsUpgrade): civetweb's reads a frame whole into memory,
  // however long its header says it is, before anyone may refuse it.
  callbacks.begin_request = BeginRequestEntry;
  callbacks.init_ssl = InitTlsEntry;
  char errorText[256] = "";
  mg_init_data init{};
  init.callbacks = &callbacks;
  init.user_data = this;
  init.configuration_options = config.data();
  mg_error_data errorData{};
  errorData.text = errorText;
  errorData.text_buffer_size = sizeof errorText;
  context_ = mg_start2(&init, &errorData);
  if (context_ == nullptr) {
    *error = std::string("cannot listen on ") + ports + ": " + (errorText[0] ? errorText : "unknown error");
    return false;
  }
  mg_set_request_handler(context_, "/", HttpEntry, this);

  mg_server_port port{};
  int n = mg_get_server_ports(context_, 1, &port);
  int actualPort = n > 0 ? port.port : options.port;
  share_ = std::make_unique<ClientShareWatch>(actualPort, kConnectionsPerClient);
  std::string host = options.bind == "0.0.0.0" || options.bind == "::" ? "127.0.0.1" : options.bind;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  address_ = std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(actualPort) + "/";
  return true;
}

void WebServer::Stop() {
  stopping_ = true;  // the WebSockets' readers give their workers back
  if (context_ != nullptr) {
    mg_stop(context_);
    context_ = nullptr;
  }
  share_.reset();
  watch_.reset();
}

std::string WebServer::Address() const { return address_; }

int WebServer::HandleHttp(mg_connection* conn) {
  const mg_request_info* request = mg_get_request_info(conn);
  const std::string method = request->request_method != nullptr ? request->request_method : "";
  const std::string path = request->local_uri != nullptr ? request->local_uri : "";

  if (!names_.Known(Header(conn, "Host"))) {
    Reply(conn, 421, "Misdirected Request", "text/plain", "this server is not reached at that name\n");
    return 1;
  }
  if (path == "/seat") {
    if (method != "POST") {
      Reply(conn, 405, "Method Not Allowed", "text/plain", "POST only\n", "Allow: POST\r\n");
      return 1;
    }
    if (!SameOrigin(Header(conn, "Origin"), Header(conn, "Host"), tls_)) {
      ReplyJson(conn, 403, "Forbidden", {{"error", "request from another site"}});
      return 1;
    }
    std::shared_ptr<Seat> seat;
    std::string error;
    std::chrono::seconds wait{};
    switch (seats_->ClaimSeat(SeatToken(conn), request->remote_addr, &seat, &error, &wait)) {
      case SeatTable::Claim::kExisting:
        ReplyJson(conn, 200, "OK", SeatClaimed(*seat, false));
        return 1;
      case SeatTable::Claim::kNew:
        ReplyJson(conn, 200, "OK", SeatClaimed(*seat, true),
                  "Set-Cookie: " + SeatCookie(seat->token(), tls_) + "\r\n");
        return 1;
      case SeatTable::Claim::kBusy:
        ReplyJson(conn, 503, "Service Unavailable", {{"error", "all seats busy"}}, "Retry-After: 60\r\n");
        return 1;
      case SeatTable::Claim::kTooSoon:
        ReplyJson(conn, 429, "Too Many Requests",
                  {{"error", "Too many workstations asked for from this address: try again in " +
                                 std::to_string(wait.count()) + " s."}},
                  "Retry-After: " + std::to_string(wait.count()) + "\r\n");
        return 1;
      case SeatTable::Claim::kFailed:
        ReplyJson(conn, 500, "Internal Server Error", {{"error", error}});
        return 1;
    }
  }
  if (DeskRoutes::Owns(path)) {
    HandleDesk(conn, method, path);
    return 1;
  }
  if (path == "/print") {
    HandlePrint(conn, method);
    return 1;
  }
  if (method != "GET" && method != "HEAD") {
    Reply(conn, 405, "Method Not Allowed", "text/plain", "GET only\n", "Allow: GET\r\n");
    return 1;
  }
  if (OverviewRoutes::Owns(path)) {
    // The newsroom's pages are shown to a browser with a seat, as the workstation is.
    const std::shared_ptr<Seat> seat = seats_->Find(SeatToken(conn));
    if (!seat) {
      ReplyJson(conn, 403, "Forbidden", {{"error", "no seat"}});
      return 1;
    }
    // ... and only once its user has logged in: the overview is read as that user.
    if (seat->user().empty()) {
      ReplyJson(conn, 403, "Forbidden", {{"error", "not logged in"}});
      return 1;
    }
    const std::string query = request->query_string != nullptr ? request->query_string : "";
    // Whose pages may be opened is the seat's user's, as its host logged them in.
    OverviewAnswer answer = overview_.Answer(path, query, seat->user(), seat->machine());
    Reply(conn, answer.status, answer.reason, answer.type,
          method == "HEAD" ? std::string_view() : std::string_view(answer.body));
    return 1;
  }
  const Asset* asset = FindAsset(path);
  if (asset == nullptr) {
    Reply(conn, 404, "Not Found", "text/plain", "not found\n");
    return 1;
  }
  Reply(conn, 200, "OK", asset->type, method == "HEAD" ? std::string_view() : asset->body);
  return 1;
}

void WebServer::HandleDesk(mg_connection* conn, const std::string& method, const std::string& path) {
  // The desk works for the user logged in at the asking browser's seat; a change comes from this
  // server's own page only, as the seat request does.
  const bool change = DeskRoutes::TakesChange(path);
  if (method != (change ? "POST" : "GET")) {
    Reply(conn, 405, "Method Not Allowed", "text/plain", change ? "POST only\n" : "GET only\n",
          change ? "Allow: POST\r\n" : "Allow: GET\r\n");
    return;
  }
  if (change && !SameOrigin(Header(conn, "Origin"), Header(conn, "Host"), tls_)) {
    ReplyJson(conn, 403, "Forbidden", {{"error", "request from another site"}});
    return;
  }
  const std::shared_ptr<Seat> seat = seats_->Find(SeatToken(conn));
  if (!seat) {
    ReplyJson(conn, 403, "Forbidden", {{"error", "no seat"}});
    return;
  }
  // The desk reads and writes as the seat's user: nobody before the log-in.
  if (seat->user().empty()) {
    ReplyJson(conn, 403, "Forbidden", {{"error", "not logged in"}});
    return;
  }
  std::string body;
  if (change) {
    const mg_request_info* request = mg_get_request_info(conn);
    const size_t limit = path == "/desk/picture"  ? desk::kMaxPictureBytes
                         : path == "/desk/import" ? desk::kMaxImportBytes
                                                  : desk::kMaxBodyBytes;
    if (request->content_length < 0 || static_cast<size_t>(request->content_length) > limit) {
      ReplyJson(conn, 413, "Payload Too Large", {{"error", "The request is too large."}});
      return;
    }
    body.resize(static_cast<size_t>(request->content_length));
    size_t got = 0;
    while (got < body.size()) {
      const int n = mg_read(conn, body.data() + got, body.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    body.resize(got);
  }
  const mg_request_info* request = mg_get_request_info(conn);
  const std::string query = request->query_string != nullptr ? request->query_string : "";
  const DeskAnswer answer = desk_.Answer(path, query, body, seat->user(), seat->machine());
  Reply(conn, answer.status, answer.reason, "application/json", answer.body);
}

void WebServer::HandlePrint(mg_connection* conn, const std::string& method) {
  if (method != "GET") {
    Reply(conn, 405, "Method Not Allowed", "text/plain", "GET only\n", "Allow: GET\r\n");
    return;
  }
  // Only the seat whose host printed the page gets it: the cookie's seat, its own list.
  const std::shared_ptr<Seat> seat = seats_->Find(SeatToken(conn));
  if (!seat) {
    ReplyJson(conn, 403, "Forbidden", {{"error", "no seat"}});
    return;
  }
  const mg_request_info* request = mg_get_request_info(conn);
  const std::string query = request->query_string != nullptr ? request->query_string : "";
  char document[256] = "", download[4] = "";
  const int n = mg_get_var(query.c_str(), query.size(), "document", document, sizeof document);
  const std::string file = n > 0 ? seat->PrintedPdfFile(std::string(document, static_cast<size_t>(n))) : std::string();
  if (file.empty()) {
    ReplyJson(conn, 404, "Not Found", {{"error", "This workstation printed no page of that name."}});
    return;
  }
  mg_get_var(query.c_str(), query.size(), "download", download, sizeof download);
  const PrintedPdf pdf = ReadPrintedPdf(file, std::string_view(download) == "1");
  if (pdf.status != 200) {
    Reply(conn, pdf.status, pdf.reason, "application/json", pdf.body);
    return;
  }
  Reply(conn, 200, "OK", "application/pdf", pdf.body, "Content-Disposition: " + pdf.disposition + "\r\n");
}

int WebServer::HandleWsUpgrade(mg_connection* conn) {
  const mg_request_info* request = mg_get_request_info(conn);
  if (request->local_uri == nullptr || std::string_view(request->local_uri) != "/ws") return 0;
  if (!Lists(Header(conn, "Upgrade"), "websocket")) return 0;  // answered as any other request
  const std::string switching = WebSocketSwitch(Header(conn, "Sec-WebSocket-Key"));
  if (std::string_view(request->request_method) != "GET" || !Lists(Header(conn, "Connection"), "upgrade") ||
      std::string_view(Header(conn, "Sec-WebSocket-Version")) != "13" || switching.empty()) {
    Reply(conn, 400, "Bad Request", "text/plain", "not a WebSocket request\n");
    return 400;
  }
  if (HandleWsConnect(conn) != 0) {
    Reply(conn, 403, "Forbidden", "text/plain", "no WebSocket here\n");
    return 403;
  }
  const ReadSome read = ConnectionReader(ConnectionSocket(conn), request->is_ssl != 0, &stopping_);
  if (!read) {
    Reply(conn, 503, "Service Unavailable", "text/plain", "the connection cannot be read\n");
    HandleWsClose(conn);
    return 503;
  }
  {
    // Sockets of one seat attach in the order their upgrades were answered: a browser that opens a
    // second window after the first one's answer finds the first one moved, never the other way.
    std::lock_guard<std::mutex> order(attachOrder_);
    mg_write(conn, switching.data(), switching.size());
    HandleWsReady(conn);
  }
  BrowserFrame frame;
  for (bool open = true; open;) {
    switch (ReadFrame(read, &frame)) {
      case FrameRead::kFrame:
        open = HandleWsData(conn, frame.flags, frame.payload.data(), frame.payload.size()) != 0;
        break;
      case FrameRead::kTooLong: {
        // Refused from its header: not one byte of its payload is read.
        if (const FrameStep step = RefuseLongFrame(frame.flags); !step.reply.empty()) WsSend(conn, step.reply);
        mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "\x03\xf1", 2);  // 1009: too big
        open = false;
        break;
      }
      case FrameRead::kBad:
        mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "\x03\xea", 2);  // 1002: protocol error
        open = false;
        break;
      case FrameRead::kEnd:
        open = false;
        break;
    }
  }
  mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
  HandleWsClose(conn);
  return 101;
}

int WebServer::HandleWsConnect(const mg_connection* conn) {
  // Returning non-zero refuses the upgrade.
  if (!names_.Known(Header(conn, "Host"))) return 1;
  if (!SameOrigin(Header(conn, "Origin"), Header(conn, "Host"), tls_)) return 1;
  std::shared_ptr<Seat> seat = seats_->Find(SeatToken(conn));
  if (!seat) return 1;
  {
    std::lock_guard<std::mutex> lock(socketsMutex_);
    if (seatSockets_[seat.get()] >= kSocketsPerSeat) return 1;
  }
  auto* link = new WsLink;
  link->seat = std::move(seat);
  mg_set_user_connection_data(const_cast<mg_connection*>(conn), link);
  return 0;
}

void WebServer::HandleWsReady(mg_connection* conn) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(socketsMutex_);
    ++seatSockets_[link->seat.get()];
    link->counted = true;
  }
  const int socket = ConnectionSocket(conn);
  // Answers are small frames written as header and body: each leaves at once.
  SendAtOnce(socket);
  watch_->Add(conn, socket, [conn] { mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_PING, "", 0); });
  const Seat& seat = *link->seat;
  // The house's unit of length comes with the seat: the rulers and measures show it.
  WsSend(conn, Json{{"server",
                     {{"seat", "attached"},
                      {"number", seat.number()},
                      {"machine", seat.machine()},
                      {"units", companion::ReadSetting(settings::kPageSettingsUnits)}}}}
                   .dump());
  link->seat->Attach(
      conn, [conn](const std::string& text) { WsSend(conn, text); },
      [this, conn, link](const std::string& text) {
        // The seat went to another window: this one is told, closed, and let go without waiting
        // for its browser to agree.
        link->moved = true;
        WsSend(conn, text);
        mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
        watch_->HangUp(conn);
      });
}

int WebServer::HandleWsData(mg_connection* conn, int flags, char* data, size_t length) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return 0;
  watch_->Heard(conn);
  const FrameStep step = ReadBrowserFrame(flags, std::string_view(data, length), link->moved);
  if (step.pong) mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_PONG, data, length);
  if (!step.reply.empty()) WsSend(conn, step.reply);
  if (step.logout) {
    WsSend(conn, Json{{"server", {{"seat", "ending"}}}}.dump());
    link->seat->Detach(conn);
    seats_->Release(link->seat, true);
    WsSend(conn, Json{{"server", {{"seat", "ended"}}}}.dump());
    return 0;
  }
  if (!step.forward.empty() && link->seat->LoginOpen() && LoginGuard::TriesLogIn(step.forward)) {
    // A try not sent to the host is answered here, as the host answers a command it refuses.
    auto refuse = [&](const std::string& why) {
      nlohmann::json id = nlohmann::json::parse(step.forward).value("id", nlohmann::json());
      WsSend(conn, Json{{"id", id.is_string() || id.is_number() ? id : Json()}, {"ok", false}, {"error", why}}.dump());
      return 1;
    };
    const std::string user = link->seat->LoginTyped();
    const std::string address = mg_get_request_info(conn)->remote_addr;
    const auto wait = logins_->Wait(user, address, LoginGuard::Clock::now());
    if (wait > LoginGuard::Clock::duration::zero()) {
      const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
      return refuse("Too many failed log-ins: try again in " + std::to_string(seconds) + " s.");
    }
    // The log-in takes one of the server's seats; with all of them in use it is not tried.
    if (!seats_->TakePlace(link->seat)) return refuse("All seats are in use: try again later.");
    link->seat->OnLoginOutcome([logins = logins_, user, address, seats = seats_,
                                seat = std::weak_ptr<Seat>(link->seat)](bool succeeded) {
      if (succeeded) {
        logins->Succeeded(user, address);
      } else {
        logins->Failed(user, address, LoginGuard::Clock::now());
        if (auto held = seat.lock()) seats->GivePlaceBack(held);
      }
    });
  }
  // A change of a page this workstation does not hold stays off it, whatever the browser checked.
  if (!step.forward.empty()) {
    if (const std::string refusal = link->seat->PageRefusal(step.forward); !refusal.empty()) {
      nlohmann::json id = nlohmann::json::parse(step.forward).value("id", nlohmann::json());
      WsSend(conn, Json{{"id", id.is_string() || id.is_number() ? id : Json()}, {"ok", false},
                        {"error", refusal}, {"readOnly", true}}
                       .dump());
      return 1;
    }
  }
  if (!step.forward.empty() && !link->seat->Send(step.forward)) {
    if (const std::string note = link->seat->GoneNote(); !note.empty()) WsSend(conn, note);
  }
  return step.close ? 0 : 1;
}

void WebServer::HandleWsClose(const mg_connection* conn) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return;
  watch_->Remove(conn);
  if (link->counted) {
    std::lock_guard<std::mutex> lock(socketsMutex_);
    if (--seatSockets_[link->seat.get()] <= 0) seatSockets_.erase(link->seat.get());
  }
  link->seat->Detach(conn);
  delete link;
  mg_set_user_connection_data(const_cast<mg_connection*>(conn), nullptr);
}

}  // namespace folio::web
