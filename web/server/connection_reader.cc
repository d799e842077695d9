/*
 * Builds a reading function for a socket civetweb serves: recv on plain connections, and on TLS
 * ones the SSL session that NoteSession recorded for that descriptor. NoteTlsSessions must be set
 * on the context before handshakes happen, or no session is found and ConnectionReader returns
 * null.
 */
#include "web/server/connection_reader.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#ifdef FOLIO_WEB_TLS
#include <openssl/ssl.h>
#endif

namespace folio::web {

namespace {

// Waits until the socket has data (or an end); false when `stop` was set meanwhile.
bool AwaitData(int socket, const std::atomic<bool>* stop) {
  while (!stop->load()) {
    pollfd p{socket, POLLIN, 0};
    // The 500 ms turns bound how long a set stop goes unseen.
    const int n = poll(&p, 1, 500);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return true;  // the read says what went wrong
  }
  return false;
}

#ifdef FOLIO_WEB_TLS
std::mutex sessionsMutex;
std::map<int, SSL*> sessions;  // by socket: the newest session whose handshake finished on it

void NoteSession(const SSL* ssl, int where, int) {
  if ((where & SSL_CB_HANDSHAKE_DONE) == 0) return;
  std::lock_guard<std::mutex> lock(sessionsMutex);
  sessions[SSL_get_fd(ssl)] = const_cast<SSL*>(ssl);
}
#endif

}  // namespace

bool NoteTlsSessions(void* sslContext) {
#ifdef FOLIO_WEB_TLS
  SSL_CTX_set_info_callback(static_cast<SSL_CTX*>(sslContext), NoteSession);
  return true;
#else
  (void)sslContext;
  return false;
#endif
}

ReadSome ConnectionReader(int socket, bool tls, const std::atomic<bool>* stop) {
  if (socket < 0) return nullptr;
  if (!tls) {
    return [socket, stop](char* buffer, size_t size) -> long {
      for (;;) {
        if (!AwaitData(socket, stop)) return 0;
        // MSG_DONTWAIT turns a wakeup with nothing to read into EAGAIN, which loops back to the
        // wait instead of blocking; 0 from recv is the peer's end and is returned as is.
        const ssize_t n = recv(socket, buffer, size, MSG_DONTWAIT);
        if (n >= 0) return n;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return 0;
      }
    };
  }
#ifdef FOLIO_WEB_TLS
  SSL* ssl = nullptr;
  {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    auto it = sessions.find(socket);
    if (it != sessions.end()) ssl = it->second;
  }
  if (ssl == nullptr) return nullptr;
  return [socket, ssl, stop](char* buffer, size_t size) -> long {
    for (;;) {
      // Decrypted bytes the session already holds do not show on the socket, so waiting on the
      // socket first could stall while data is ready.
      if (SSL_pending(ssl) <= 0 && !AwaitData(socket, stop)) return 0;
      // SSL_read takes an int, so one read asks for at most 1 MiB.
      const int n = SSL_read(ssl, buffer, static_cast<int>(std::min<size_t>(size, 1 << 20)));
      if (n > 0) return n;
      const int error = SSL_get_error(ssl, n);
      if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return 0;
    }
  };
#else
  return nullptr;
#endif
}

}  // namespace folio::web
