#!/usr/bin/env bash
# The host's pool of database connections, off (FOLIO_DB_POOL=off) and on: the time a workstation
# takes to open City page 1 and flow its lead story (bench/open_and_flow.sh: best of BENCH_RUNS
# sessions, default 5, less the log-in), on the private server over its socket, on a server over
# TCP on the loopback address, on that server as if it were BENCH_DELAY_MS (default 0.5) away each
# way (bench/latency_proxy.py), and on a three-node cluster (the driver's list of its nodes, and
# through its proxy); the connections the server accepted for one such session; and one open and
# close alone (build/db_pool_bench) on the socket, over TCP and at the distance.
#   bench/connpool_bench.sh [BUILD_DIR]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
src=$PWD
single="$PWD/out/bench-db"
tcp="$PWD/out/bench-db-tcp"
cluster="$PWD/out/bench-cluster"
work="${TMPDIR:-/tmp}/folio-connpool-bench"
rm -rf "$work"; mkdir -p "$work"

FOLIO_DB_HOST= bash newsroom/db.sh start "$single" >/dev/null
# The TCP server: a private one listening on a free loopback port, reached as a shared server is
# (its administrator gets a password of this run; the port is open to every local user).
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
FOLIO_DB_HOST= bash newsroom/db.sh stop "$tcp" >/dev/null 2>&1 || true
rm -rf "$tcp"
FOLIO_DB_HOST= bash newsroom/db.sh start "$tcp" --listen "$port" >/dev/null
admin_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
mariadb --defaults-file="$tcp/my.cnf" -uroot -e "ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$admin_password';
  ALTER USER 'root'@'::1' IDENTIFIED BY '$admin_password';"
tcp_dir="$work/tcp-odbc"
over_tcp() {
  FOLIO_DB_HOST=127.0.0.1 FOLIO_DB_PORT=$port FOLIO_DB_ADMIN_USER=root FOLIO_DB_ADMIN_PASSWORD=$admin_password \
    NEWSROOM_DB_SCRIPT="$src/newsroom/db.sh" NEWSROOM_DB_DIR="$tcp_dir" "$@"
}
over_tcp bash newsroom/db.sh start "$tcp_dir" --demo >/dev/null
# The same server at a distance: the relay in front of it, and the bench database's data source
# through the relay ("_far", the database made by the sessions).
delay=${BENCH_DELAY_MS:-0.5}
far_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 bench/latency_proxy.py "$far_port" "$port" "$delay" &
relay=$!
trap 'kill $relay 2>/dev/null || true' EXIT
over_tcp bash -c ". '$src/tests/support/newsroom_test.sh'; newsroom_db t_bench_cl"
awk -v port="$far_port" '/^\[/ { keep = ($0 == "[t_bench_cl]") }
  keep { if ($0 ~ /^\[/) print "[t_bench_cl_far]"; else if ($0 ~ /^PORT=/) print "PORT=" port; else print }' \
  "$tcp_dir/odbc.ini" > "$work/far.ini"
grep -q "^PORT=$far_port" "$work/far.ini" || { echo "connpool bench: no data source for the relay" >&2; exit 1; }
cat "$work/far.ini" >> "$tcp_dir/odbc.ini"
bash newsroom/db.sh cluster start "$cluster" 3 >/dev/null

. bench/open_and_flow.sh

on_socket() { NEWSROOM_DB_SCRIPT="$src/newsroom/db.sh" NEWSROOM_DB_DIR="$single" "$@"; }
on_cluster() { NEWSROOM_DB_SCRIPT="$src/newsroom/cluster.sh" NEWSROOM_DB_DIR="$cluster" "$@"; }

# The connections the server accepted during one open-and-flow session (not the count's own).
connections() {
  fresh_session_files
  local query="show global status like 'Connections'" before after
  before=$($FOLIO_MARIADB -N -e "$query" | cut -f2)
  run_session "$work/open-and-flow.txt"
  after=$($FOLIO_MARIADB -N -e "$query" | cut -f2)
  echo $(( after - before - 1 ))
}

line() {  # LABEL COMMAND...
  local label=$1 off on; shift
  off=$(FOLIO_DB_POOL=off "$@" open_and_flow_ms)
  on=$("$@" open_and_flow_ms)
  printf '%-44s pool off %5d ms   on %5d ms\n' "$label" "$off" "$on"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '%-44s pool off %5d      on %5d\n' "connections one session opens (socket)" \
  "$(FOLIO_DB_POOL=off on_socket connections)" "$(on_socket connections)"
line "open page and flow, private server (socket)" on_socket
line "open page and flow, server over TCP" over_tcp
BENCH_DSN=_far line "open page and flow, TCP, $delay ms each way" over_tcp
line "open page and flow, cluster (the driver's list)" on_cluster
BENCH_DSN=_proxy line "open page and flow, cluster through the proxy" on_cluster
# One open and close alone, on a data source of the newsroom script's folder DIR.
open_close() {  # LABEL DIR DSN
  local label=$1; eval "$(FOLIO_DB_HOST= bash newsroom/db.sh env "$2")"
  BENCH_DSN=$3 "$build/db_pool_bench" --benchmark_min_time=0.5 2>/dev/null |
    awk -v l="$label" '/^Pool/ { printf "one open and close, %-24s %-8s %8s us\n", l, $1, $2 }'
}
open_close "socket" "$single" newsroom
open_close "TCP" "$tcp_dir" t_bench_cl
open_close "TCP, $delay ms each way" "$tcp_dir" t_bench_cl_far
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "connpool bench: the servers keep running; stop them with: bash newsroom/db.sh stop $single;" \
  "bash newsroom/db.sh stop $tcp; bash newsroom/db.sh cluster stop $cluster"
