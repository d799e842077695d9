#!/usr/bin/env python3
# What folio-web adds to a command's answer (not a test): the stand-in host answered through
# folio-web's WebSocket on the loopback address, against the same host answered straight over its
# pipes. Figures (median and 90th percentile of N round trips, milliseconds) on standard output.
#   bench/web_relay_bench.py [BUILD_DIR] [N]
import os, shutil, statistics, subprocess, sys, tempfile, time

here_dir = os.path.dirname(os.path.abspath(__file__))
source = os.path.dirname(here_dir)
sys.path.insert(0, os.path.join(source, "tests/web"))
from raw_client import claim_seat, use_server, ws_open  # noqa: E402

build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(source, "build")
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 300
fake_host = os.path.join(source, "tests/web/fake_host.py")
# A command whose answer is as large as a typical page maker's (a state with boxes and menus).
command = '{"id":"%s","cmd":"state","pad":"' + "x" * 3000 + '"}'


def figures(name, times):
    times = sorted(t * 1000 for t in times)
    print(f"{name}: median {statistics.median(times):.2f} ms, 90% {times[int(len(times) * 0.9)]:.2f} ms")
    return statistics.median(times)


work = tempfile.mkdtemp()
os.makedirs(os.path.join(work, "ws"))
host = subprocess.Popen([sys.executable, fake_host, "--root", work, "--machine", "BENCH", "serve"],
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
host.stdout.readline()
straight = []
for n in range(rounds):
    began = time.perf_counter()
    host.stdin.write(command % n + "\n")
    host.stdin.flush()
    host.stdout.readline()
    straight.append(time.perf_counter() - began)
host.stdin.close()
host.wait()

server = subprocess.Popen([os.path.join(build, "folio-web"), "--workstation", os.path.join(work, "ws"),
                           "--seats-dir", os.path.join(work, "seats"), "--layouthost", fake_host, "--port", "0"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
try:
    use_server(server.stdout.readline().split("http://")[1].split("/")[0])
    socket = ws_open(claim_seat())
    relayed = []
    for n in range(rounds):
        began = time.perf_counter()
        socket.send(command % n)
        if socket.answer(str(n)) is None:
            sys.exit(f"no answer to command {n}")
        relayed.append(time.perf_counter() - began)
    socket.s.close()
finally:
    server.terminate()
    server.wait()
    shutil.rmtree(work, ignore_errors=True)

a = figures("host straight", straight)
b = figures("through folio-web", relayed)
print(f"folio-web adds {b - a:.2f} ms (median)")
