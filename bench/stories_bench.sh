#!/usr/bin/env bash
# Story flow and palette benchmark: for each count of stories (default 200, 2000 and 20000), a
# newsroom database of its own with the demo day and that many more stories, all of them on City
# page 5 or (--listed L) the first L there and the others on other pages, then each build's
# stories_bench on a fresh copy of it (figures and statements on standard output). Several build
# folders are run one after the other on the same data (before and after a change); BUILD_DIR:SRC
# makes the database with the schema and functions of the checkout SRC (default this one).
#   bench/stories_bench.sh [--stories "200 2000 20000"] [--listed L] [BUILD_DIR[:SRC]...]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
counts="200 2000 20000"
listed=
if [ "${1:-}" = --stories ]; then counts=$2; shift 2; fi
if [ "${1:-}" = --listed ]; then listed=$2; shift 2; fi
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
dir="$PWD/out/bench-db"
bash newsroom/db.sh start "$dir" >/dev/null
eval "$(bash newsroom/db.sh env "$dir")"
root="${TMPDIR:-/tmp}/folio-stories-bench"
rm -rf "$root"; mkdir -p "$root/c/folioset/photos/processed"
"${builds[0]%%:*}/demo_photos" "$root/c/folioset/photos/processed"
for n in $counts; do
  for given in "${builds[@]}"; do
    build=${given%%:*} src=.
    [ "$given" = "$build" ] || src=${given#*:}
    bash "$src/newsroom/db.sh" newdb "$dir" t_bench_stories --demo >/dev/null
    { echo "use t_bench_stories;"; sed "s/@STORIES@/$n/g; s/@LISTED@/${listed:-$n}/g" bench/many_stories.sql; } |
      $FOLIO_MARIADB
    echo "== $n stories in the day, ${listed:-$n} of them on page 5: $build"
    "$build/stories_bench" t_bench_stories 1 5 CTY-1004
  done
done
echo "stories bench: the database keeps running; stop it with: bash newsroom/db.sh stop $dir"
