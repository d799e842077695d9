#!/usr/bin/env bash
# The host's pool of database connections, off (FOLIO_DB_POOL=off) and on: the time a workstation
# takes to open City page 1 and flow its lead story (bench/open_and_flow.sh: best of BENCH_RUNS
# sessions, default 5, less the log-in), on the private server over its socket, on a server over
# TCP on the loopback address, and on a three-node cluster (the driver's list of its nodes, and
# through its proxy); and the connections the server accepted for one such session.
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
line "open page and flow, cluster (the driver's list)" on_cluster
BENCH_DSN=_proxy line "open page and flow, cluster through the proxy" on_cluster
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "connpool bench: the servers keep running; stop them with: bash newsroom/db.sh stop $single;" \
  "bash newsroom/db.sh stop $tcp; bash newsroom/db.sh cluster stop $cluster"
