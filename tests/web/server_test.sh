#!/usr/bin/env bash
# folio-web over HTTP and HTTPS with a stand-in host: the seat cookie's attributes, WebSocket upgrades
# refused from another origin and without the seat's cookie, no file reachable by a path, the edition
# overview only for a logged-in seat and only for well-formed requests, the template's settings laid out, bounded
# headers and messages, the cap's "all seats busy".
#   server_test.sh BUILD SOURCE
set -uo pipefail
build=$1
src=$2
work=$(mktemp -d)
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

start() {  # start [folio-web options...]: sets server and base
  : > "$work/out"
  "$build/folio-web" --workstation "$work/ws" --seats-dir "$work/seats" --layouthost "$src/tests/web/fake_host.py" \
    --port 0 --seats 1 "$@" > "$work/out" 2> "$work/log" &
  server=$!
  for _ in $(seq 50); do grep -q '^folio-web: open' "$work/out" && break; sleep 0.1; done
  base=$(sed -n 's/^folio-web: open \([^ ]*\) .*/\1/p' "$work/out")
  [ -n "$base" ] || { cat "$work/log"; fail "folio-web did not start"; }
  base=${base%/}
}
stop() { kill $server; wait $server 2>/dev/null; }
status() { curl -ks -o /dev/null -w '%{http_code}' "$@"; }
upgrade() {  # upgrade ORIGIN COOKIE: the status of a WebSocket upgrade
  curl -ks -o /dev/null -w '%{http_code}' --max-time 2 -H 'Connection: Upgrade' -H 'Upgrade: websocket' \
    -H 'Sec-WebSocket-Version: 13' -H 'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==' \
    -H "Origin: $1" -H "Cookie: folio_seat=$2" "$base/ws"
}

mkdir -p "$work/ws"
start
# A template no layout host has run on gets the settings its seats lay out, which the overview reads.
grep -qx 'PageLocationServer=s:\\Layoutpages' "$work/ws/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini" ||
  fail "the workstation template's settings were not laid out"
host=${base#http://}
[ "$(status "$base/")" = 200 ] || fail "the front end is not served"
[ "$(status "$base/js/main.js")" = 200 ] || fail "the modules are not served"
for path in /../../etc/passwd /%2e%2e/%2e%2e/etc/passwd /etc/passwd /dialogs.json/../x /web/front/index.html; do
  [ "$(status --path-as-is "$base$path")" = 404 ] || fail "$path answered other than 404"
done
[ "$(status -X POST -H 'Origin: http://evil.test' "$base/seat")" = 403 ] || fail "a seat was handed to another site"
[ "$(status -X POST "$base/seat")" = 403 ] || fail "a seat was handed out without an Origin"
headers=$(curl -s -D - -o "$work/seat.json" -X POST -H "Origin: http://$host" "$base/seat")
cookie=$(sed -n 's/^Set-Cookie: folio_seat=\([0-9a-f]*\);.*/\1/p' <<< "$headers" | tr -d '\r')
[ ${#cookie} = 64 ] || fail "no seat cookie: $headers"
grep -q 'HttpOnly; SameSite=Strict' <<< "$headers" || fail "cookie attributes: $headers"
[ "$(upgrade "http://evil.test" "$cookie")" != 101 ] || fail "upgrade from another origin"
[ "$(upgrade "http://$host" "0$cookie")" != 101 ] || fail "upgrade with a wrong cookie"
[ "$(upgrade "http://$host" "$cookie")" = 101 ] || fail "the seat's own upgrade was refused"
# The edition overview: only for a seat; a request names an edition, a day and a page, never a file.
[ "$(status "$base/overview/data")" = 403 ] || fail "the overview answered a browser without a seat"
[ "$(status "$base/overview/preview?edition=1&date=2026-12-05&page=1")" = 403 ] || fail "a preview without a seat"
# ... and only once the seat's user has logged in (the stand-in host takes any name).
[ "$(status -H "Cookie: folio_seat=$cookie" "$base/overview/data?date=2026-12-05")" = 403 ] ||
  fail "the overview answered a seat nobody logged in to"
python3 - "$src/tests/web" "$host" "$cookie" <<'LOGIN' || fail "the seat's login"
import sys
sys.path.insert(0, sys.argv[1])
from raw_client import use_server, ws_open
use_server(sys.argv[2])
w = ws_open(sys.argv[3])
for n, command in enumerate(['"cmd":"set","item":10,"text":"demo"', '"cmd":"press","item":1']):
    w.send('{"id":%d,%s}' % (n, command))
    assert w.answer(n) is not None
LOGIN
# The one seat logged in to: another browser gets no seat, not even a claim.
[ "$(status -X POST -H "Origin: http://$host" "$base/seat")" = 503 ] || fail "a second seat beyond the cap of 1"
curl -s -X POST -H "Origin: http://$host" "$base/seat" | grep -q '"all seats busy"' || fail "no all seats busy"
for query in "edition=1%20or%201=1" "date=2026-02-30" "date=../../etc"; do
  [ "$(status -H "Cookie: folio_seat=$cookie" "$base/overview/data?$query")" = 400 ] || fail "overview data for $query"
done
[ "$(status -H "Cookie: folio_seat=$cookie" "$base/overview/preview?edition=1&date=2026-12-05&page=1&file=..%2F..%2Fetc%2Fpasswd")" = 404 ] ||
  fail "a preview not listed by the overview was served"
long=$(head -c 300 /dev/zero | tr '\0' 1)
[ "$(status -H "Cookie: folio_seat=$cookie" "$base/overview/data?edition=$long")" = 400 ] || fail "an over-long edition was not refused"
# No newsroom database here: the browser is told so in the server's words, the driver's go to the log.
unavailable=$(curl -s -H "Cookie: folio_seat=$cookie" "$base/overview/data?date=2026-12-05")
[ "$unavailable" = '{"error":"the newsroom database cannot be reached"}' ] || fail "the overview's 503 said: $unavailable"
# The story desk: only for a seat; changes only by POST from this server's own page, bounded.
[ "$(status "$base/desk/stories?edition=1")" = 403 ] || fail "the desk answered a browser without a seat"
[ "$(status -X POST -H "Origin: http://$host" "$base/desk/save")" = 403 ] || fail "a desk save without a seat"
[ "$(status -X POST -H 'Origin: http://evil.test' -H "Cookie: folio_seat=$cookie" "$base/desk/save")" = 403 ] ||
  fail "a desk save from another site"
[ "$(status -H "Cookie: folio_seat=$cookie" "$base/desk/save")" = 405 ] || fail "a desk save by GET"
[ "$(status -X POST -H "Origin: http://$host" -H "Cookie: folio_seat=$cookie" -H 'Content-Length: 9999999' \
      "$base/desk/save")" = 413 ] || fail "a desk request of 10 MB was read"
long=$(head -c 20000 /dev/zero | tr '\0' a)
[ "$(status -H "X-Long: $long" "$base/")" != 200 ] || fail "a 20 KB header was taken"
stop

# HTTPS with a certificate: the cookie is Secure.
openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
cat "$work/cert.pem" "$work/key.pem" > "$work/server.pem"
start --cert "$work/server.pem"
[[ $base == https://* ]] || fail "not served over TLS: $base"
host=${base#https://}
[ "$(status "$base/")" = 200 ] || fail "the front end over TLS"
headers=$(curl -ks -D - -o /dev/null -X POST -H "Origin: https://$host" "$base/seat")
grep -q 'SameSite=Strict; Secure' <<< "$headers" || fail "the cookie over TLS is not Secure"
curl -ks -D - -o /dev/null "$base/" | grep -qi '^Strict-Transport-Security: max-age=' || fail "no HSTS over TLS"
# The seat's WebSocket over TLS: a command answered; a frame announcing 300 MB closes it unread.
cookie=$(sed -n 's/^Set-Cookie: folio_seat=\([0-9a-f]*\);.*/\1/p' <<< "$headers" | tr -d '\r')
python3 - "$src/tests/web" "$host" "$cookie" <<'TLS' || fail "the WebSocket over TLS"
import base64, os, socket, ssl, sys
sys.path.insert(0, sys.argv[1])
from raw_client import Ws, ws_send
host, cookie = sys.argv[2], sys.argv[3]
def opened():
    context = ssl.create_default_context()
    context.check_hostname, context.verify_mode = False, ssl.CERT_NONE
    s = context.wrap_socket(socket.create_connection(("127.0.0.1", int(host.split(":")[1]))))
    s.settimeout(5)
    s.sendall((f"GET /ws HTTP/1.1\r\nHost: {host}\r\nOrigin: https://{host}\r\nCookie: folio_seat={cookie}\r\n"
               "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
               f"Sec-WebSocket-Key: {base64.b64encode(os.urandom(16)).decode()}\r\n\r\n").encode())
    data = b""
    while b"\r\n\r\n" not in data:
        data += s.recv(4096)
    assert data.startswith(b"HTTP/1.1 101"), data
    return Ws(s, data.partition(b"\r\n\r\n")[2])
w = opened()
w.send('{"id":"tls","cmd":"state"}')
assert w.answer("tls", 5) is not None, "no answer over TLS"
w.s.sendall(bytes([0x81, 0xff]) + (300 << 20).to_bytes(8, "big") + os.urandom(4))
assert w.ended(5), "the 300 MB frame over TLS did not close the connection"
TLS
stop
echo "server checks passed"
