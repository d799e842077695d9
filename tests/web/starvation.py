#!/usr/bin/env python3
# The starvation cases of folio-web from one client address: seat claims nobody logs in to, the
# sockets of one cookie that never answer the server's close (each new one moves the last), and idle
# or slow connections. guard_test.py checks each case; as a program it runs them round after round
# against a running server beside a page maker (the browser scenario), until SECONDS have passed or
# its input is closed, then ends the seats it holds.
#   starvation.py HOST:PORT SOURCE SECONDS
import json, os, select, sys, time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raw_client import Ws, claim_seat, connect, use_server, ws_open  # noqa: E402


def unused_claims(count, source):
    """The cookies of `count` seat claims from `source` (None for a claim refused)."""
    return [claim_seat(source=source) for _ in range(count)]


def moved_sockets(cookie, count, source):
    """`count` WebSockets of one cookie, opened one after another and never answering the close of the
    one each moves (a socket refused at the seat's cap is tried again while the moved one closes)."""
    held = []
    for _ in range(count):
        s, tries = None, 0
        while not isinstance(s, Ws) and tries < 20:
            s = ws_open(cookie, source=source)
            tries += 1
            if not isinstance(s, Ws):
                time.sleep(0.1)
        held.append(s)
    return held


def idle_connections(count, source):
    """`count` idle connections and `count` more sending their request line and never the rest."""
    idle = [connect(source) for _ in range(count)]
    slow = [connect(source) for _ in range(count)]
    for s in slow:
        s.sendall(b"GET / HTTP/1.1\r\n")
    return idle + slow


def log_out(cookie, source):
    """Ends a seat the way its window's logout does."""
    w = ws_open(cookie, source=source)
    if isinstance(w, Ws):
        w.send(json.dumps({"server": "logout"}))
        w.ended(10.0)
        w.s.close()


def closed(stream):
    """Whether the one who started the program closed its input: time to stop."""
    return bool(select.select([stream], [], [], 0)[0]) and not stream.read(1)


def main():
    here, source, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    use_server(here)
    end = time.monotonic() + seconds
    cookies = []
    rounds = 0
    while time.monotonic() < end and not closed(sys.stdin):
        # As many claims as the server gives (it paces them); the sockets go to the newest still held.
        claims = [c for c in unused_claims(4, source) if c]
        cookies += claims
        held = []
        for cookie in reversed(cookies):
            held = moved_sockets(cookie, 22, source)
            if any(isinstance(w, Ws) for w in held):
                break
        connections = idle_connections(40, source)
        time.sleep(1.0)
        for s in connections:
            s.close()
        for w in held:
            if isinstance(w, Ws):
                w.s.close()
        rounds += 1
        print(json.dumps({"round": rounds, "claims": len(claims),
                          "sockets": sum(isinstance(w, Ws) for w in held)}), flush=True)
    # The claims still held are let go, so that the server's seat numbers are free again.
    for cookie in cookies:
        log_out(cookie, source)


if __name__ == "__main__":
    main()
