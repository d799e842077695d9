#!/usr/bin/env python3
# folio-web under hostile clients, over raw sockets on the loopback network with a stand-in host:
# requests naming another host (DNS rebinding) refused for the page, the seat, the WebSocket and the
# overview; a deeply nested message refused while the seat keeps working; a frame announcing 300 MB
# refused from its header, costing the server no memory; a cookie's sockets that
# never answer the server's close, and idle or slow connections from another loopback address,
# leave every other client answered within 2 s, the moved sockets hung up by the server; wrong
# passwords slowed down per name and address, and logged; seat claims nobody logs in to, however
# many, leave a page maker a seat, and before a log-in a seat reads nothing of the newsroom.
#   guard_test.py BUILD SOURCE
import atexit, os, re, select, shutil, subprocess, sys, tempfile, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raw_client import Ws, claim_seat, request, use_server, ws_open  # noqa: E402
from starvation import idle_connections, moved_sockets, unused_claims  # noqa: E402

build, src = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp()
os.makedirs(os.path.join(work, "ws"))
server = subprocess.Popen(
    [os.path.join(build, "folio-web"), "--workstation", os.path.join(work, "ws"), "--seats-dir",
     os.path.join(work, "seats"), "--layouthost", os.path.join(src, "tests/web/fake_host.py"), "--port", "0",
     "--seats", "3", "--host-name", "desk.paper.test"],
    stdout=subprocess.PIPE, stderr=open(os.path.join(work, "log"), "w"), text=True)
failures = []
# The server goes with the test, however the test ends.
atexit.register(lambda: server.poll() is None and server.kill())


def finish(code):
    server.terminate()
    server.wait(timeout=30)
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(code)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


line = server.stdout.readline()
match = re.match(r"folio-web: open http://([^/]+)/", line)
if not match:
    print("FAIL: folio-web did not start:", line, open(os.path.join(work, "log")).read())
    finish(1)
here = match.group(1)
port = int(here.split(":")[1])
use_server(here)


def seat_answers(cookie, id, what):
    """A new WebSocket of the seat answers a command."""
    w = ws_open(cookie)
    check(isinstance(w, Ws), f"the seat's WebSocket {what}")
    if isinstance(w, Ws):
        w.send('{"id":"%s","cmd":"state"}' % id)
        check(w.answer(id) is not None, f"the seat's command {what}")
        w.s.close()


# --- DNS rebinding: a page whose name points at the server gets nothing.
cookie = claim_seat()
check(cookie is not None, "a seat for the server's own address")
for host in ("evil.example:%d" % port, "127.0.0.1.evil.example:%d" % port):
    origin = [("Origin", f"http://{host}")]
    for method, path, headers in (("GET", "/", ()), ("GET", "/js/main.js", ()), ("POST", "/seat", origin),
                                  ("GET", "/overview/data", [("Cookie", f"folio_seat={cookie}")])):
        answer = request(method, path, host, headers)
        check(answer is not None and answer[0] == 421, f"{method} {path} for Host {host}: {answer and answer[0]}")
    check(not isinstance(ws_open(cookie, host), Ws), f"a WebSocket for Host {host}")
for host in ("desk.paper.test:%d" % port, "LOCALHOST:%d" % port, here):
    answer = request("GET", "/", host)
    check(answer is not None and answer[0] == 200, f"the page for Host {host}")

# --- One deeply nested message: refused, and the seat and the server go on.
w = ws_open(cookie)
check(isinstance(w, Ws), "the seat's WebSocket")
if isinstance(w, Ws):
    w.send('{"id":"deep","cmd":"state","x":' + "[" * 1000 + "]" * 1000 + "}")
    refusal = w.answer(None)
    check(refusal is not None and refusal.get("ok") is False and "deep" in refusal.get("error", ""),
          f"the nested message refused: {refusal}")
    w.send('{"id":"after","cmd":"state"}')
    check(w.answer("after") is not None, "the seat answers after a nested message")
    w.s.close()

# --- A frame announcing 300 MB: refused from its header, the connection closed before its payload is
# taken, and the server's memory does not grow by what the client pushes after the header.
def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmRSS:"))


w = ws_open(cookie)
check(isinstance(w, Ws), "a WebSocket for the long frame")
if isinstance(w, Ws):
    before = rss_kb(server.pid)
    w.s.sendall(bytes([0x81, 0x80 | 127]) + (300 << 20).to_bytes(8, "big") + os.urandom(4))
    pushed, chunk, closed_at = 0, b"x" * 65536, None
    w.s.settimeout(5)
    try:
        while pushed < 64 << 20:
            w.s.sendall(chunk)
            pushed += len(chunk)
    except OSError:
        closed_at = pushed
    grown = (rss_kb(server.pid) - before) // 1024
    check(closed_at is not None, f"the server took {pushed >> 20} MB of a frame announcing 300 MB")
    check(grown < 16, f"folio-web grew by {grown} MB for a frame announcing 300 MB")
    check(w.ended(5), "the connection of the 300 MB frame closed")
    w.s.close()
    seat_answers(cookie, "after-long", "after a long frame")

# --- 22 sockets of one cookie that never answer the server's close: each moved one is hung up.
thief = claim_seat()
check(thief is not None, "a second seat")
held = []
for n, s in enumerate(moved_sockets(thief, 22, "127.0.0.1")):
    check(isinstance(s, Ws), f"socket {n} of one cookie")
    if isinstance(s, Ws):
        held.append(s)
start = time.monotonic()
for n, w in enumerate(held[:-1]):
    check(w.ended(max(0.1, 3.0 - (time.monotonic() - start))), f"moved socket {n} hung up within 3 s")
# Meanwhile everybody else is served.
answer = request("GET", "/")
check(answer is not None and answer[0] == 200, "the page while one cookie's sockets move")
seat_answers(cookie, "busy", "while another cookie's sockets move")
for w in held:
    w.s.close()

# --- 80 connections from one other client: 40 idle, 40 sending their headers slowly.
others = idle_connections(40, "127.0.0.2")
time.sleep(0.5)
for what, (method, path, headers) in {"the page": ("GET", "/", ()),
                                      "the overview": ("GET", "/overview/data", [("Cookie", f"folio_seat={cookie}")]),
                                      "a seat": ("POST", "/seat", [("Origin", f"http://{here}")])}.items():
    began = time.monotonic()
    answer = request(method, path, headers=headers)
    check(answer is not None and answer[0] != 421, f"{what} answered within 2 s beside 80 idle connections "
          f"({answer and answer[0]} after {time.monotonic() - began:.1f} s)")
w = ws_open(cookie)
check(isinstance(w, Ws), "a WebSocket beside 80 idle connections")
if isinstance(w, Ws):
    w.send('{"id":"idle","cmd":"state"}')
    check(w.answer("idle") is not None, "a command beside 80 idle connections")
    w.s.close()
# The other client's connections beyond its share are ended at once.
ended = 0
for s in others:
    if select.select([s], [], [], 0.05)[0]:
        try:
            ended += s.recv(1) == b""
        except OSError:
            ended += 1
check(ended >= 80 - 32, f"{ended} of 80 connections of one client ended at once")
for s in others:
    s.close()

# --- Wrong passwords: three tries free, then a wait that grows, for the name and for the address.
gate = claim_seat() or cookie
w = ws_open(gate)
check(isinstance(w, Ws), "a WebSocket for the log-ins")
if isinstance(w, Ws):
    def attempt(n, user, password):
        for k, command in enumerate(['"cmd":"set","item":10,"text":"%s"' % user,
                                     '"cmd":"set","item":20,"text":"%s"' % password, '"cmd":"press","item":1']):
            w.send('{"id":"%s-%d",%s}' % (n, k, command))
            answer = w.answer("%s-%d" % (n, k))
        return answer

    for n in range(3):
        answer = attempt(n, "maya", "wrong")
        check(answer is not None and answer.get("message", {}).get("title") == "Invalid LogIn", f"wrong password {n}")
    answer = attempt(3, "maya", "right")
    check(answer is not None and answer.get("ok") is False and "try again in 1 s" in answer.get("error", ""),
          f"a fourth try at once waits: {answer}")
    answer = attempt(4, "chief", "right")
    check(answer is not None and answer.get("ok") is False, f"another name from the same address waits: {answer}")
    time.sleep(1.1)
    answer = attempt(5, "maya", "right")
    check(answer is not None and answer.get("closed"), f"the right password after the wait: {answer}")
    # The log-in that succeeded cleared the name and the address.
    answer = attempt(6, "maya", "wrong")
    check(answer is not None and answer.get("message"), f"a wrong password after a log-in: {answer}")
    w.s.close()
# --- Seat claims nobody logs in to, from one other client, more than there are seats: each is a
# host at the login, and none of them keeps a page maker from a seat.
claims = [c for c in unused_claims(8, "127.0.0.2") if c]
check(claims, "claims of one client")
# Each claim starts a host: one client's are paced (a few at once), the rest told when to come back.
answer = request("POST", "/seat", headers=[("Origin", f"http://{here}")], source="127.0.0.2")
check(answer is not None and answer[0] == 429 and "Retry-After:" in answer[1],
      f"claims of one client beyond its pace: {answer and answer[0]}")


def log_in(cookie, user, source):
    """The answer to the OK of the login dialog, with the name and the password `user`."""
    w = ws_open(cookie, source=source) if cookie else None
    if not isinstance(w, Ws):
        return None
    for k, command in enumerate(['"cmd":"set","item":10,"text":"%s"' % user,
                                 '"cmd":"set","item":20,"text":"%s"' % user, '"cmd":"press","item":1']):
        w.send('{"id":"%s-%d",%s}' % (user, k, command))
        answer = w.answer("%s-%d" % (user, k))
    w.s.close()
    return answer


user, late = claim_seat(source="127.0.0.6"), claim_seat(source="127.0.0.3")
check(user is not None and late is not None, "seats for page makers after unused claims")
# Before the log-in the seat is no user's: nothing of the newsroom is read with it.
for path in ("/overview/data", "/overview/lock?file=x.lyd", "/desk/me", "/desk/stories"):
    answer = request("GET", path, headers=[("Cookie", f"folio_seat={user}")])
    check(answer is not None and answer[0] == 403, f"{path} before the log-in: {answer and answer[0]}")
answer = log_in(user, "demo", "127.0.0.6")
check(answer is not None and answer.get("closed"), f"the page maker logs in beside unused claims: {answer}")
answer = request("GET", "/desk/me", headers=[("Cookie", f"folio_seat={user}")])
check(answer is not None and answer[0] != 403, f"the desk after the log-in: {answer and answer[0]}")
# The last of the three seats taken by a log-in: a claim made before finds no seat at its log-in (its
# host is not asked), and no new claim is made.
answer = log_in(claim_seat(source="127.0.0.4"), "chief", "127.0.0.4")
check(answer is not None and answer.get("closed"), f"a third page maker logs in: {answer}")
answer = log_in(late, "reader", "127.0.0.3")
check(answer is not None and answer.get("ok") is False and "All seats are in use" in answer.get("error", ""),
      f"a log-in with every seat taken: {answer}")
answer = request("GET", "/overview/data", headers=[("Cookie", f"folio_seat={late}")])
check(answer is not None and answer[0] == 403, f"the overview for a log-in refused: {answer and answer[0]}")
answer = request("POST", "/seat", headers=[("Origin", f"http://{here}")], source="127.0.0.5")
check(answer is not None and answer[0] == 503, f"a claim with every seat taken: {answer and answer[0]}")

log = open(os.path.join(work, "log")).read()
check('log-in of "maya" from 127.0.0.1 failed (1 in a row)' in log.split("refused")[-1], "a log-in clears the count")
check('log-in of "maya" from 127.0.0.1 failed (3 in a row)' in log, "failed log-ins logged")
check('log-in of "chief" from 127.0.0.1 refused' in log, "refused log-ins logged")

if failures:
    print(open(os.path.join(work, "log")).read())
    finish(1)
print("guard checks passed")
finish(0)
