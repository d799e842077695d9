#!/usr/bin/env bash
# The page images program on an 8-page edition: the demo's saved pages (out/demo, made by
# `scripts/demo.sh --scripted` when missing) as pages 1-8 of a day on a server drive of the bench's
# own, then the time from the saves to all eight pages' previews made (the program started as the
# plug-in starts it, one process), the time after one page is saved again, and a pass with nothing
# changed. Each figure is the best of N runs (default 5).
#   bash bench/pageimages_bench.sh [N]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
if ! ls out/demo/server/Layoutpages/*/*-CTY-01.lyd > /dev/null 2>&1; then
  bash scripts/demo.sh --scripted > /dev/null
fi
day=$(ls -d out/demo/server/Layoutpages/*/ | sort | tail -n1)
pages=("$day"*-CTY-0[123].lyd)
[ ${#pages[@]} -eq 3 ] || { echo "pageimages_bench: the demo's pages 1-3 are missing in $day"; exit 1; }
work=$PWD/build/pageimages-bench
rm -rf "$work"
mkdir -p "$work/server/Layoutpages/2026-12-05"
cp -r out/demo/workstation "$work/root"
export FOLIO_DRIVES="s=$work/server"
edition="$work/server/Layoutpages/2026-12-05"
# Pages 1-3 as the demo left them; 4-8 alternate between the front page (the fullest) and page 3.
for n in 1 2 3 4 5 6 7 8; do
  case $n in 1 | 4 | 6 | 8) src=${pages[0]} ;; 2) src=${pages[1]} ;; *) src=${pages[2]} ;; esac
  cp "$src" "$edition/06122026-CTY-0$n.lyd"
done
ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
pass() { ./build/pageimages --root "$work/root" --once; }
best_all=999999 best_one=999999 best_none=999999
for _ in $(seq "$runs"); do
  rm -rf "$work/server/Previews"
  touch "$edition"/*.lyd
  t=$(date +%s%N); out=$(pass); d=$(ms "$t")
  grep -q "8 made, 0 unchanged" <<< "$out" || { echo "$out"; exit 1; }
  (( d < best_all )) && best_all=$d
  touch "$edition/06122026-CTY-01.lyd"
  t=$(date +%s%N); out=$(pass); d=$(ms "$t")
  grep -q "1 made, 7 unchanged" <<< "$out" || { echo "$out"; exit 1; }
  (( d < best_one )) && best_one=$d
  t=$(date +%s%N); out=$(pass); d=$(ms "$t")
  grep -q "0 made, 8 unchanged" <<< "$out" || { echo "$out"; exit 1; }
  (( d < best_none )) && best_none=$d
done
echo "pageimages_bench: 8-page edition, previews at 900 px and 140 px (best of $runs):"
echo "  all 8 pages saved     ${best_all} ms"
echo "  one page saved again  ${best_one} ms"
echo "  nothing changed       ${best_none} ms"
