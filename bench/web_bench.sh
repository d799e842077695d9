#!/usr/bin/env bash
# The browser workstation's benchmark (not a test): in Debian's chromium, log in as demo, open City page
# 2 and time it, drag a box back and forth and time each mouse-up until the updated page is shown (fit
# page), and read the seat's resident memory. Figures on standard output.
#   bench/web_bench.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
dir="$PWD/out/bench-db"
bash newsroom/db.sh start "$dir" >/dev/null
export NEWSROOM_DB_DIR="$dir" ODBCSYSINI="$dir" ODBCINI="$dir/odbc.ini"
bash tests/web/run.sh "$build" "$PWD" node bench/web_bench.mjs
echo "web bench: the database keeps running; stop it with: bash newsroom/db.sh stop $dir"
