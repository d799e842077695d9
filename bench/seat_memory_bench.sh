#!/usr/bin/env bash
# The seats' memory under page making (not a test): folio-web with real layout hosts on a newsroom of
# its own, driven over its WebSocket by bench/seat_memory_bench.py. Figures on standard output.
#   bench/seat_memory_bench.sh [BUILD_DIR] making SECONDS   four seats (FOLIO_WEB_SEATS) making pages
#   bench/seat_memory_bench.sh [BUILD_DIR] hour ROUNDS      one seat: a page maker's hour, shortened
set -euo pipefail
. "$(dirname "$0")/../scripts/help.sh" "$@"
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
mode=${2:-making}
amount=${3:-60}
dir="$PWD/out/bench-db"
bash newsroom/db.sh start "$dir" >/dev/null
export NEWSROOM_DB_DIR="$dir" ODBCSYSINI="$dir" ODBCINI="$dir/odbc.ini"
export FOLIO_WEB_SEATS=${FOLIO_WEB_SEATS:-4}
bash tests/web/run.sh "$build" "$PWD" python3 bench/seat_memory_bench.py "$mode" "$amount"
echo "seat memory bench: the database keeps running; stop it with: bash newsroom/db.sh stop $dir"
