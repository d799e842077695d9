#!/usr/bin/env bash
# Runs serve_bench on the demo's front page (out/demo, made by scripts/demo.sh when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d out/demo/workstation/c/Layoutpages ] || bash scripts/demo.sh > /dev/null
page=$(cd out/demo/workstation/c && find Layoutpages -iname '*-CTY-01.lyd' | sort | tail -n1)
[ -n "$page" ] || { echo "serve_bench: no front page in out/demo"; exit 1; }
./build/serve_bench out/demo/workstation "c:\\${page//\//\\}" "${1:-60}"
