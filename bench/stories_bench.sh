#!/usr/bin/env bash
# Story flow and palette benchmark: a newsroom database of its own with the demo day and 200 more
# stories on City page 5, then build/stories_bench on it (figures and statements on standard output).
#   bench/stories_bench.sh [BUILD_DIR]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dir="$PWD/out/bench-db"
bash newsroom/db.sh start "$dir" >/dev/null
bash newsroom/db.sh newdb "$dir" t_bench_stories --demo >/dev/null
eval "$(bash newsroom/db.sh env "$dir")"
{ echo "use t_bench_stories;"; cat bench/many_stories.sql; } | $FOLIO_MARIADB
root="${TMPDIR:-/tmp}/folio-stories-bench"
rm -rf "$root"; mkdir -p "$root/c/folioset/photos/processed"
"$build/demo_photos" "$root/c/folioset/photos/processed"
"$build/stories_bench" t_bench_stories 1 5 CTY-1004
echo "stories bench: the database keeps running; stop it with: bash newsroom/db.sh stop $dir"
