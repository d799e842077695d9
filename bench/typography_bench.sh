#!/usr/bin/env bash
# The typography figures of the demo: word spacing of justified lines, glyph scaling, hyphens and
# lines wider than their column on the demo's pages 1 and 3 (as the last `bash scripts/demo.sh` saved
# them), in the demo newsroom's stories and in long prose (tests/host/data/prose.txt) set in a body
# column, with plain line breaking and with the text engine's own.
#   bash bench/typography_bench.sh [--lines] [BUILD_DIR]   (--lines: also every loose line and its text)
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
lines=()
if [ "${1:-}" = --lines ]; then lines=(--lines); shift; fi
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
stories=$dir/demo-stories.txt
python3 bench/demo_stories.py newsroom/demo.sql > "$stories"
pages=()
day=$(ls -d out/demo/server/Layoutpages/*/ 2>/dev/null | sort | tail -n1 || true)
for n in 01 03; do
  page=$(ls "$day"*-CTY-"$n".lyd 2>/dev/null | head -n1 || true)
  if [ -n "$page" ]; then pages+=("$page"); else echo "page $n: none under out/demo (run bash scripts/demo.sh)" >&2; fi
done
"$build/typography_bench" "${lines[@]}" "$stories" tests/host/data/prose.txt "${pages[@]}"
