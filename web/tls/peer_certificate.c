/* The libssl that folio-web's civetweb loads for TLS.
 *
 * civetweb 1.15 (Debian 12) loads "libssl.so" at run time and looks up SSL_get_peer_certificate, which
 * OpenSSL 3 keeps only as a macro for SSL_get1_peer_certificate: the lookup finds nothing and the first
 * TLS connection calls a null function. This library is found first by that name (folio-web's
 * RPATH), gives the old name, and brings the system's libssl with it for everything else. */
#include <openssl/ssl.h>

#undef SSL_get_peer_certificate
__attribute__((visibility("default"))) X509* SSL_get_peer_certificate(const SSL* ssl) {
  return SSL_get1_peer_certificate(ssl);
}
