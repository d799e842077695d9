# A raw client of folio-web for tests and benchmarks: HTTP requests and WebSockets over plain sockets,
# from any loopback address, with nothing between the bytes and the server.
import base64, json, os, re, select, socket, struct, time

server_port = None  # the server's port on 127.0.0.1, set by the caller
here = None         # its host and port as a browser would write them


def use_server(host_and_port):
    global server_port, here
    here = host_and_port
    server_port = int(host_and_port.rsplit(":", 1)[1])


def connect(source="127.0.0.1"):
    s = socket.socket()
    s.bind((source, 0))
    s.connect(("127.0.0.1", server_port))
    return s


def request(method, path, host=None, headers=(), source="127.0.0.1", timeout=2.0):
    """The status, headers and body of one request, or None when no answer came in time."""
    host = host or here
    s = connect(source)
    s.settimeout(timeout)
    text = f"{method} {path} HTTP/1.1\r\nHost: {host}\r\nConnection: close\r\n"
    text += "".join(f"{k}: {v}\r\n" for k, v in headers) + "Content-Length: 0\r\n\r\n"
    data = b""
    try:
        s.sendall(text.encode())
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    except OSError:
        return None
    finally:
        s.close()
    if not data:
        return None
    head, _, body = data.partition(b"\r\n\r\n")
    return int(head.split()[1]), head.decode("latin-1"), body


def claim_seat(host=None, source="127.0.0.1"):
    host = host or here
    answer = request("POST", "/seat", host, [("Origin", f"http://{host}")], source=source)
    cookie = re.search(r"folio_seat=([0-9a-f]{64})", answer[1]) if answer else None
    return cookie.group(1) if cookie else None


def ws_open(cookie, host=None, source="127.0.0.1", timeout=2.0):
    """A WebSocket of the seat (the socket after the 101, with the server's attach note read), or the
    status it was refused with (None: no answer in time)."""
    host = host or here
    s = connect(source)
    s.settimeout(timeout)
    key = base64.b64encode(os.urandom(16)).decode()
    s.sendall((f"GET /ws HTTP/1.1\r\nHost: {host}\r\nOrigin: http://{host}\r\nCookie: folio_seat={cookie}\r\n"
               f"Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
               f"Sec-WebSocket-Key: {key}\r\n\r\n").encode())
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            chunk = s.recv(4096)
            if not chunk:
                break
            data += chunk
    except OSError:
        pass
    if not data.startswith(b"HTTP/1.1 101"):
        s.close()
        return int(data.split()[1]) if data else None
    return Ws(s, data.partition(b"\r\n\r\n")[2])


def ws_send(s, text, opcode=0x1):
    payload = text.encode() if isinstance(text, str) else text
    mask = os.urandom(4)
    size = len(payload)
    head = bytes([0x80 | opcode])
    head += bytes([0x80 | size]) if size < 126 else (bytes([0x80 | 126]) + struct.pack(">H", size) if size < 65536
                                                     else bytes([0x80 | 127]) + struct.pack(">Q", size))
    s.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))


class Ws:
    """Reads the frames of a WebSocket opened by ws_open."""

    def __init__(self, s, pending):
        self.s, self.buffer = s, pending

    def send(self, text):
        ws_send(self.s, text)

    def frame(self, timeout=2.0):
        """(opcode, payload) of the next frame, 'eof' when the server ended the connection, None on time-out."""
        end = time.monotonic() + timeout
        while True:
            if len(self.buffer) >= 2:
                size, at = self.buffer[1] & 0x7f, 2
                if size == 126:
                    size, at = struct.unpack(">H", self.buffer[2:4])[0], 4
                elif size == 127:
                    size, at = struct.unpack(">Q", self.buffer[2:10])[0], 10
                if len(self.buffer) >= at + size:
                    opcode, payload = self.buffer[0] & 0xf, self.buffer[at:at + size]
                    self.buffer = self.buffer[at + size:]
                    return opcode, payload
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.s], [], [], left)[0]:
                return None
            try:
                chunk = self.s.recv(65536)
            except OSError:
                return "eof"
            if not chunk:
                return "eof"
            self.buffer += chunk

    def answer(self, id, timeout=2.0):
        """The host's answer to the command `id` (None when none came in time)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            f = self.frame(end - time.monotonic())
            if f is None or f == "eof":
                return None
            if f[0] == 0x1:
                message = json.loads(f[1])
                if "server" not in message and message.get("id") == id:
                    return message
        return None

    def ended(self, timeout):
        """True when the server ends the connection within `timeout` (frames before the end are read)."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            f = self.frame(end - time.monotonic())
            if f == "eof":
                return True
            if f is None:
                return False
        return False
