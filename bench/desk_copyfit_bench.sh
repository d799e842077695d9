#!/usr/bin/env bash
# The story desk's copy fit: the time to set a 1,000-word story again after a keystroke (median of
# repetitions), on the demo's City page 2 template with the house styles.
#   bash bench/desk_copyfit_bench.sh [BUILD_DIR]
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
env -u FOLIO_MARIADB bash scripts/workstation.sh "$root" >/dev/null
mkdir -p "$root/c/WINDOWS/system32/LayoutINI"
cp app/workstation/KqVmrDezu_Flow.ini "$root/c/WINDOWS/system32/LayoutINI/"
"$build/desk_copyfit_bench" "$root" 'c:\folioset\templates\City-02.lyd' --benchmark_repetitions=5
