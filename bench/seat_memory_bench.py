#!/usr/bin/env python3
# The seats' memory under page making (not a test). Run by bench/seat_memory_bench.sh through
# tests/web/run.sh, which starts the newsroom and folio-web (FOLIO_WEB_URL, FOLIO_WEB_PID).
#
#   making SECONDS   each seat, for SECONDS: log in, then over and over open its page of the City
#                    edition, flow a story, drag a box, undo, save to the server, pass, close;
#                    each host's resident memory after every round.
#   hour ROUNDS      one seat as a page maker's hour, shortened: ROUNDS times open four pages, flow
#                    and edit on each, zoom through every level the browser offers, save, pass, close.
#
# Figures (MB resident) on standard output: each host after its first round, at the end, its highest
# between rounds and at work (sampled), and folio-web's own.
import json, os, statistics, sys, threading, time

here_dir = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here_dir), "tests/web"))
from raw_client import claim_seat, use_server, ws_open  # noqa: E402

# The zoom levels of the browser (fit page and fit width on a common screen, 100 %, 200 %, and Ctrl+wheel
# up to 800 %) on screens of one and two device pixels a CSS pixel.
ZOOMS = [0.5, 0.9, 1, 2, 4, 8]
DENSITIES = [1, 2]


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return 0.0


def children(pid):
    out = []
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                out += [int(p) for p in f.read().split()]
        except OSError:
            pass
    return out


class Seat:
    def __init__(self, number):
        self.number, self.next_id, self.errors = number, 0, []
        cookie = claim_seat()
        self.ws = ws_open(cookie, timeout=10)
        if isinstance(self.ws, int) or self.ws is None:
            sys.exit(f"seat {number}: no WebSocket ({self.ws})")
        self.host = None
        self.model = None

    def send(self, cmd, timeout=60, **words):
        self.next_id += 1
        id = f"s{self.number}-{self.next_id}"
        self.ws.send(json.dumps({"id": id, "cmd": cmd, **words}))
        answer = self.ws.answer(id, timeout)
        if answer is None:
            sys.exit(f"seat {self.number}: no answer to {cmd} {words}")
        if answer.get("model") is not None or "model" in answer:
            self.model = answer.get("model")
        # A message box is answered with its first button, as a page maker in a hurry would.
        while answer.get("waiting") == "message" and answer.get("message"):
            buttons = answer["message"].get("buttons") or ["OK"]
            answer = self.send("answer", button=buttons[0])
        if not answer.get("ok", False):
            self.errors.append(f"{cmd} {words}: {answer.get('error')}")
        return answer

    def log_in(self):
        self.send("set", item=10, text="demo")
        self.send("set", item=20, text="demo")
        self.send("press", item=1)

    def open_page(self, row):
        self.send("menu", path="Open &Page")
        self.send("pick", item=4, row=0)
        self.send("pick", item=6, row=row)
        self.send("press", item=1)

    def flow(self):
        # The palette's first story, dropped on the page's top left column.
        self.send("pick", item=11, row=0)
        self.send("click", x=36, y=150)

    def drag_and_undo(self):
        boxes = [b for b in (self.model or {}).get("boxes", []) if b["kind"] == "text" and b.get("group") is None]
        if not boxes:
            return
        t, l, b, r = boxes[-1]["bounds"]
        x, y = (l + r) / 2, (t + b) / 2
        self.send("drag", x=x, y=y, x2=x, y2=y + 36)
        self.send("undo")

    def edit(self):
        boxes = [b for b in (self.model or {}).get("boxes", []) if b["kind"] == "text" and b.get("group") is None]
        if not boxes:
            return
        t, l, b, r = boxes[-1]["bounds"]
        self.send("tool", value=1)
        self.send("click", x=l + 4, y=t + 6)
        self.send("type", text="A correction. ")
        self.send("tool", value=0)

    def zoom_through(self):
        pages = (self.model or {}).get("pages", 0)
        if not pages:
            return
        for zoom in ZOOMS:
            for density in DENSITIES:
                self.send("render", page=1, scale=zoom * density)
        # ... and back to the whole page in view.
        self.send("render", page=1, scale=ZOOMS[0])

    def save_pass_close(self):
        self.send("save-held")
        self.send("menu", path="&Page Pass")
        self.send("press", item=31408)
        if any(d.get("id") == 31500 for d in (self.last_dialogs() or [])):
            self.send("press", item=31502)
        self.send("close")

    def last_dialogs(self):
        return self.send("state").get("dialogs")


def making(seat, seconds, figures):
    seat.log_in()
    row = seat.number  # City pages 1.. (rows from 0), one a seat
    end = time.monotonic() + seconds
    rounds = 0
    while time.monotonic() < end or rounds == 0:
        seat.open_page(row)
        seat.flow()
        seat.send("render", page=1, scale=0.9)
        seat.drag_and_undo()
        seat.send("render", page=1, scale=0.9)
        seat.save_pass_close()
        rounds += 1
        figures.append((rounds, rss_mb(seat.host)))


def hour(seat, rounds, figures):
    seat.log_in()
    for n in range(rounds):
        for row in range(4):
            seat.open_page(row)
            seat.flow()
            seat.edit()
            seat.zoom_through()
            seat.send("save-held")
        for _ in range(4):
            seat.save_pass_close()
        figures.append((n + 1, rss_mb(seat.host)))


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("making", "hour"):
        lines = open(__file__).readlines()[1:]
        print("".join(l[2:] for l in lines[:next(i for i, l in enumerate(lines) if not l.startswith("#"))]), end="")
        sys.exit(0 if len(sys.argv) > 1 and sys.argv[1] in ("-h", "--help") else 2)
    mode, amount = sys.argv[1], float(sys.argv[2])
    use_server(os.environ["FOLIO_WEB_URL"].split("http://")[1].rstrip("/"))
    server = int(os.environ["FOLIO_WEB_PID"])
    count = int(os.environ.get("FOLIO_WEB_SEATS", "4")) if mode == "making" else 1
    seats = []
    for n in range(count):
        known = set(children(server))
        seats.append(Seat(n))
        for _ in range(100):
            fresh = [p for p in children(server) if p not in known]
            if fresh:
                seats[-1].host = fresh[0]
                break
            time.sleep(0.1)
    figures = [[] for _ in seats]
    work = [threading.Thread(target=making if mode == "making" else hour,
                             args=(s, amount if mode == "making" else int(amount), figures[i]))
            for i, s in enumerate(seats)]
    # Each host's highest resident memory while it works (a picture drawn, a page passed), sampled.
    peaks, done = [0.0 for _ in seats], threading.Event()

    def sample():
        while not done.wait(0.2):
            for i, s in enumerate(seats):
                peaks[i] = max(peaks[i], rss_mb(s.host))

    sampler = threading.Thread(target=sample)
    began = time.monotonic()
    sampler.start()
    for t in work:
        t.start()
    for t in work:
        t.join()
    done.set()
    sampler.join()
    took = time.monotonic() - began
    print(f"{mode} {amount:g}: {len(seats)} seat(s), {took:.0f} s")
    for s, f, peak in zip(seats, figures, peaks):
        if not f:
            print(f"seat {s.number}: no round finished")
            continue
        trail = " ".join(f"{mb:.0f}" for _, mb in f[:: max(1, len(f) // 12)])
        print(f"seat {s.number}: {len(f)} rounds; host MB after round 1 {f[0][1]:.1f}, last {f[-1][1]:.1f}, "
              f"highest {max(mb for _, mb in f):.1f} (at work {peak:.1f}); trail {trail}; {len(s.errors)} refusals")
        for e in s.errors[:5]:
            print(f"   refused: {e}")
    print(f"folio-web MB: {rss_mb(server):.1f}")


main()
