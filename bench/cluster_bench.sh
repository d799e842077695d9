#!/usr/bin/env bash
# Newsroom cluster against the single server: the time a workstation (build/layouthost with the
# plug-in) takes to open City page 1 and flow its lead story, on the private server (socket) and on
# a three-node Galera cluster (through the driver's list of its nodes, through its proxy, and on its
# first node alone), in one run, and the ratio cluster / single server. Each figure is the best of
# five sessions on a fresh copy of the demo newsroom, less the same session that only logs in
# (bench/open_and_flow.sh).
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

. bench/open_and_flow.sh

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
