#!/usr/bin/env bash
# The browser workstation end to end: a newsroom database of its own on the pinned demo day, a demo
# workstation as the seats' template, folio-web with two seats (FOLIO_WEB_SEATS) on a free port, then the scenarios of
# this folder (*.test.mjs) in Debian's chromium through playwright-core (npm, into the build; it
# downloads no browser). Screenshots and the compared pictures stay in BUILD/web-tests/artefacts.
#   run.sh BUILD SOURCE [COMMAND...]    COMMAND instead of the scenarios (the benchmark uses this)
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
work="$build/web-tests"
mkdir -p "$work"

# A layout host without `serve` cannot seat a browser: skipped (ctest shows it), not passed.
probe="$work/probe"
rm -rf "$probe"
mkdir -p "$probe"
timeout 30 "$build/layouthost" --plugin "$build/libfolioset.so" --root "$probe/root" serve < /dev/null \
  > "$probe/hello" 2>/dev/null || true
if ! head -1 "$probe/hello" | grep -q '"folio-serve/1"'; then
  echo "web tests skipped: this layouthost has no serve mode"
  exit 77
fi

# playwright-core from the committed lock, installed again only when the lock changed.
if ! cmp -s "$src/tests/web/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules/playwright-core" ]; then
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$work/"
  (cd "$work" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

source "$src/tests/support/newsroom_test.sh"
# A second newsroom for the session script that repeats the browser's steps, a third for the edition
# overview's scenario (the demo session's steps, then a server of its own).
newsroom_db web_script
newsroom_db web_overview
# A fourth for the page maker beside a client that tries to starve the server (a server of its own).
newsroom_db web_busy
newsroom_db web_e2e

rm -rf "$work/workstation" "$work/seats" "$work/server" "$work/artefacts" "$work/check"
mkdir -p "$work/server" "$work/artefacts" "$work/workstation/c/WINDOWS/system32/LayoutINI"
(cd "$src" && env -u FOLIO_MARIADB bash scripts/workstation.sh "$work/workstation") >/dev/null
sed "s/^DSN=newsroom/DSN=$test_db/" "$src/app/workstation/KqVmrDezu_Flow.ini" \
  > "$work/workstation/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
bash "$src/newsroom/ads/install-ads.sh" "$work/workstation" 2026-12-05 2026-12-06 "$build/newsroom/ads/pictures" >/dev/null

export FOLIO_DRIVES="s=$work/server"
clock='2026-12-05 10:00:00'
"$build/folio-web" --workstation "$work/workstation" --seats-dir "$work/seats" --port 0 --seats "${FOLIO_WEB_SEATS:-2}" --machine-prefix WEB \
  --clock "$clock" > "$work/folio-web.out" 2> "$work/folio-web.log" &
server=$!
trap 'kill -TERM $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^folio-web: open ' "$work/folio-web.out" 2>/dev/null && break
  kill -0 $server 2>/dev/null || { cat "$work/folio-web.log"; exit 1; }
  sleep 0.1
done
url=$(sed -n 's/^folio-web: open \([^ ]*\).*/\1/p' "$work/folio-web.out")
[ -n "$url" ] || { echo "folio-web did not start"; cat "$work/folio-web.log"; exit 1; }

export FOLIO_WEB_URL="$url" FOLIO_WEB_PID=$server FOLIO_BUILD="$build" FOLIO_SOURCE="$src" \
  FOLIO_WORK="$work" FOLIO_TEST_DB="$test_db" FOLIO_SCRIPT_DB=web_script FOLIO_OVERVIEW_DB=web_overview FOLIO_BUSY_DB=web_busy FOLIO_CLOCK="$clock" FOLIO_NODE_MODULES="$work/node_modules"
status=0
if [ $# -gt 2 ]; then
  "${@:3}" || status=$?
  exit $status
fi
node --test --test-concurrency=1 "$src"/tests/web/*.test.mjs || status=$?
echo "web tests: screenshots and pictures in $work/artefacts; server log $work/folio-web.log"
exit $status
