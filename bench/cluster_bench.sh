#!/usr/bin/env bash
# Newsroom cluster against the single server: the time a workstation (build/layouthost with the
# plug-in) takes to open City page 1 and flow its lead story, on the private server (socket) and on
# a three-node Galera cluster (through the driver's list of its nodes, through its proxy, and on its
# first node alone), in one run, and the ratio cluster / single server. Each figure is the best of
# five sessions on a fresh copy of the demo newsroom, less the same session that only logs in.
#   bench/cluster_bench.sh [BUILD_DIR]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
src=$PWD
single="$PWD/out/bench-db"
cluster="$PWD/out/bench-cluster"
work="${TMPDIR:-/tmp}/folio-cluster-bench"
rm -rf "$work"; mkdir -p "$work"
bash newsroom/db.sh start "$single" >/dev/null
bash newsroom/db.sh cluster start "$cluster" 3 >/dev/null

log_in='dialog 30000
set 10 demo
set 20 demo
press 1
'
printf '%s' "$log_in" > "$work/log-in.txt"
{ printf '%s' "$log_in"; cat <<'S'
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 0
press 1
expect dialog 32000
pick 11 "Port expansion cleared as container trade doubles"
click 36 150
expect no-message
close
S
} > "$work/open-and-flow.txt"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# One session on a fresh database and workstation; prints its milliseconds.
session_ms() {  # SCRIPT
  newsroom_db t_bench_cl
  rm -rf "$work/ws" "$work/server"; mkdir -p "$work/server"
  new_workstation "$work/ws"
  # BENCH_DSN: the cluster's other addresses ("_proxy", "_node1") instead of the driver's list.
  [ -z "${BENCH_DSN:-}" ] || sed -i "s/^DSN=.*/&$BENCH_DSN/" "$work/ws/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
  local start; start=$(now_ms)
  FOLIO_DRIVES="s=$work/server" "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/ws" \
    --machine BENCH run "$1" > "$work/session.out" 2>&1 || { cat "$work/session.out" >&2; exit 1; }
  echo $(( $(now_ms) - start ))
}

# Open and flow on the newsroom of NEWSROOM_DB_SCRIPT / NEWSROOM_DB_DIR: best of five, less the log-in.
open_and_flow_ms() {
  . "$src/tests/support/newsroom_test.sh"
  local best=999999 base=999999 i t
  for i in 1 2 3 4 5; do
    t=$(session_ms "$work/log-in.txt"); [ "$t" -lt "$base" ] && base=$t
    t=$(session_ms "$work/open-and-flow.txt"); [ "$t" -lt "$best" ] && best=$t
  done
  echo $(( best - base ))
}

one=$(NEWSROOM_DB_SCRIPT="$src/newsroom/db.sh" NEWSROOM_DB_DIR="$single" open_and_flow_ms)
on_cluster() { NEWSROOM_DB_SCRIPT="$src/newsroom/cluster.sh" NEWSROOM_DB_DIR="$cluster" open_and_flow_ms; }
three=$(on_cluster)
proxied=$(BENCH_DSN=_proxy on_cluster)
direct=$(BENCH_DSN=_node1 on_cluster)
echo "open page and flow, single private server: $one ms"
echo "open page and flow, three-node cluster (the driver's list of the nodes): $three ms"
echo "open page and flow, three-node cluster through the proxy: $proxied ms"
echo "open page and flow, the cluster's first node alone: $direct ms"
awk -v a="$three" -v p="$proxied" -v b="$one" 'BEGIN {
  printf "ratio cluster / single server: %.2f (goal at most 1.5); through the proxy %.2f\n", a / b, p / b }'
echo "cluster bench: both keep running; stop them with: bash newsroom/db.sh stop $single; bash newsroom/db.sh cluster stop $cluster"
