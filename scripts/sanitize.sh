#!/usr/bin/env bash
# The checked build: clang from Debian's packages, the whole tree built with AddressSanitizer,
# UndefinedBehaviorSanitizer and libFuzzer's coverage (build-fuzz/), the whole suite run there, every
# fuzz corpus and crash file replayed once (they are tests labelled "fuzz"), then a short fuzz run of
# each target. .ci/run calls it after scripts/test.sh.
#   bash scripts/sanitize.sh [SECONDS_PER_TARGET]   (default 5; 0 skips the short fuzz runs)
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}

packages=(clang libclang-rt-dev)
bash scripts/install-packages.sh sanitize "${packages[@]}"
bash scripts/setup.sh >/dev/null  # the ordinary packages (and build/, which the database fixture uses)

# Every report stops the program that made it, tools the build runs included. Leaks inside
# fontconfig's own caches (it keeps them for the process) are the only ones let pass; see
# scripts/lsan.supp.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

build=build-fuzz
mkdir -p "$build"
start=$SECONDS
if ! { CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOLIO_FUZZ=ON &&
       cmake --build "$build" -j"$(nproc)"; } > "$build/build.log" 2>&1; then
  tail -60 "$build/build.log"
  echo "sanitize: the build failed (whole log in $build/build.log)"
  exit 1
fi
echo "sanitize: built in $((SECONDS - start)) s"

start=$SECONDS
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
echo "sanitize: suite and corpus replays in $((SECONDS - start)) s"

if [ "$seconds" -gt 0 ]; then
  start=$SECONDS
  scratch=$(mktemp -d)
  for target in "$build"/*_fuzz; do
    name=$(basename "$target" _fuzz)
    mkdir -p "$scratch/$name"
    # New inputs go to the scratch folder; the repository's corpus is only read.
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/" "$scratch/$name" "tests/fuzz/corpus/$name" > "$scratch/$name.log" 2>&1 || {
      tail -40 "$scratch/$name.log"
      echo "sanitize: fuzz target $name failed; its input is in $scratch"
      exit 1
    }
    echo "sanitize: $name $(grep -o 'stat::number_of_executed_units: [0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$') runs, $(grep -o 'cov: [0-9]*' "$scratch/$name.log" | tail -1)"
  done
  rm -rf "$scratch"
  echo "sanitize: short fuzz runs in $((SECONDS - start)) s"
fi
