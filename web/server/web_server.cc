#include "web/server/web_server.h"

#include <civetweb.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <memory>

#include "web/server/assets.h"
#include "web/server/command_filter.h"
#include "web/server/desk/desk_import.h"
#include "web/server/desk/desk_picture.h"
#include "web/server/desk/desk_request.h"
#include "web/server/desk/desk_routes.h"
#include "web/server/origin.h"
#include "web/server/token.h"

namespace folio::web {

using Json = nlohmann::json;

namespace {

// What a connection of the WebSocket carries: its seat.
struct WsLink {
  std::shared_ptr<Seat> seat;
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
  mg_printf(conn, "HTTP/1.1 %d %s\r\nContent-Type: %.*s\r\nContent-Length: %zu\r\n%s%s\r\n", status, reason,
            static_cast<int>(type.size()), type.data(), body.size(), kCommonHeaders, extraHeaders.c_str());
  mg_write(conn, body.data(), body.size());
}

void ReplyJson(mg_connection* conn, int status, const char* reason, const Json& body,
               const std::string& extraHeaders = {}) {
  Reply(conn, status, reason, "application/json", body.dump(), extraHeaders);
}

void WsSend(mg_connection* conn, const std::string& text) {
  mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
}

int HttpEntry(mg_connection* conn, void* self) { return static_cast<WebServer*>(self)->HandleHttp(conn); }
int WsConnectEntry(const mg_connection* conn, void* self) {
  return static_cast<WebServer*>(self)->HandleWsConnect(conn);
}
void WsReadyEntry(mg_connection* conn, void* self) { static_cast<WebServer*>(self)->HandleWsReady(conn); }
int WsDataEntry(mg_connection* conn, int flags, char* data, size_t length, void* self) {
  return static_cast<WebServer*>(self)->HandleWsData(conn, flags, data, length);
}
void WsCloseEntry(const mg_connection* conn, void* self) { static_cast<WebServer*>(self)->HandleWsClose(conn); }

}  // namespace

WebServer::~WebServer() { Stop(); }

bool WebServer::Start(const ServerOptions& options, std::string* error) {
  tls_ = !options.certificate.empty();
  mg_init_library(tls_ ? MG_FEATURES_SSL : 0);
  const std::string bind = options.bind.find(':') != std::string::npos ? "[" + options.bind + "]" : options.bind;
  const std::string ports = bind + ":" + std::to_string(options.port) + (tls_ ? "s" : "");
  const std::string threads = std::to_string(options.threads);
  std::vector<const char*> config = {
      "listening_ports", ports.c_str(),
      "num_threads", threads.c_str(),
      // Request line and headers together; a longer request is refused.
      "max_request_size", "16384",
      "request_timeout_ms", "30000",
      // An open WebSocket lives as long as its browser; a quiet one is kept by the browser's pings.
      "websocket_timeout_ms", "3600000",
      "enable_keep_alive", "yes",
  };
  if (tls_) {
    config.push_back("ssl_certificate");
    config.push_back(options.certificate.c_str());
    config.push_back("ssl_protocol_version");
    config.push_back("4");  // TLS 1.2 and newer
  }
  config.push_back(nullptr);
  mg_callbacks callbacks{};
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
  mg_set_websocket_handler(context_, "/ws", WsConnectEntry, WsReadyEntry, WsDataEntry, WsCloseEntry, this);

  mg_server_port port{};
  int n = mg_get_server_ports(context_, 1, &port);
  int actualPort = n > 0 ? port.port : options.port;
  std::string host = options.bind == "0.0.0.0" || options.bind == "::" ? "127.0.0.1" : options.bind;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  address_ = std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(actualPort) + "/";
  return true;
}

void WebServer::Stop() {
  if (context_ != nullptr) {
    mg_stop(context_);
    context_ = nullptr;
  }
}

std::string WebServer::Address() const { return address_; }

int WebServer::HandleHttp(mg_connection* conn) {
  const mg_request_info* request = mg_get_request_info(conn);
  const std::string method = request->request_method != nullptr ? request->request_method : "";
  const std::string path = request->local_uri != nullptr ? request->local_uri : "";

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
    switch (seats_->ClaimSeat(SeatToken(conn), &seat, &error)) {
      case SeatTable::Claim::kExisting:
        ReplyJson(conn, 200, "OK", {{"seat", seat->number()}, {"machine", seat->machine()}, {"new", false}});
        return 1;
      case SeatTable::Claim::kNew:
        ReplyJson(conn, 200, "OK", {{"seat", seat->number()}, {"machine", seat->machine()}, {"new", true}},
                  "Set-Cookie: " + SeatCookie(seat->token(), tls_) + "\r\n");
        return 1;
      case SeatTable::Claim::kBusy:
        ReplyJson(conn, 503, "Service Unavailable", {{"error", "all seats busy"}}, "Retry-After: 60\r\n");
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
    const std::string query = request->query_string != nullptr ? request->query_string : "";
    // Whose pages may be opened is the seat's user's, as its host logged them in.
    OverviewAnswer answer = overview_.Answer(path, query, seat->user());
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

int WebServer::HandleWsConnect(const mg_connection* conn) {
  // Returning non-zero refuses the upgrade.
  if (!SameOrigin(Header(conn, "Origin"), Header(conn, "Host"), tls_)) return 1;
  std::shared_ptr<Seat> seat = seats_->Find(SeatToken(conn));
  if (!seat) return 1;
  mg_set_user_connection_data(const_cast<mg_connection*>(conn), new WsLink{seat});
  return 0;
}

void WebServer::HandleWsReady(mg_connection* conn) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return;
  const Seat& seat = *link->seat;
  WsSend(conn, Json{{"server", {{"seat", "attached"}, {"number", seat.number()}, {"machine", seat.machine()}}}}.dump());
  link->seat->Attach(
      conn, [conn](const std::string& text) { WsSend(conn, text); },
      [conn](const std::string& text) {
        WsSend(conn, text);
        mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, "", 0);
      });
}

int WebServer::HandleWsData(mg_connection* conn, int flags, char* data, size_t length) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return 0;
  const int opcode = flags & 0xf;
  if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE) return 0;
  if (opcode == MG_WEBSOCKET_OPCODE_PING) {
    mg_websocket_write(conn, MG_WEBSOCKET_OPCODE_PONG, data, length);
    return 1;
  }
  if (opcode != MG_WEBSOCKET_OPCODE_TEXT) return 1;
  if (length > kMaxMessageBytes) {
    WsSend(conn, Json{{"server", {{"error", "message too long"}}}}.dump());
    return 0;
  }
  const std::string_view text(data, length);
  Json message = Json::parse(text, nullptr, false);
  if (message.is_object() && message.contains("server")) {
    if (message["server"] == "logout") {
      WsSend(conn, Json{{"server", {{"seat", "ending"}}}}.dump());
      link->seat->Detach(conn);
      seats_->Release(link->seat, true);
      WsSend(conn, Json{{"server", {{"seat", "ended"}}}}.dump());
      return 0;
    }
    return 1;
  }
  std::string forward, error;
  if (!FilterCommand(text, &forward, &error)) {
    Json refusal = {{"ok", false}, {"error", error}};
    refusal["id"] = message.is_object() && message.contains("id") ? message["id"] : Json();
    WsSend(conn, refusal.dump());
    return 1;
  }
  if (!link->seat->Send(forward)) {
    Json note;
    note["server"]["seat"] = "crashed";
    note["server"]["message"] = link->seat->crashMessage();
    WsSend(conn, note.dump());
  }
  return 1;
}

void WebServer::HandleWsClose(const mg_connection* conn) {
  auto* link = static_cast<WsLink*>(mg_get_user_connection_data(conn));
  if (link == nullptr) return;
  link->seat->Detach(conn);
  delete link;
  mg_set_user_connection_data(const_cast<mg_connection*>(conn), nullptr);
}

}  // namespace folio::web
