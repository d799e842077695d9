#!/usr/bin/env bash
# A newsroom database started in a folder that has none says nothing on its error stream (it once
# told of a missing record file on every fresh start), and stops again.
#   fresh_database_start.sh SOURCE_DIR WORK_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
src=$1; work=$2
export FOLIO_DB_HOST=  # a private server, whatever the settings say
rm -rf "$work"; mkdir -p "$work"
trap 'bash "$src/newsroom/db.sh" stop "$work/db" >/dev/null 2>&1 || true' EXIT
bash "$src/newsroom/db.sh" start "$work/db" > "$work/out" 2> "$work/err" || { cat "$work/out" "$work/err"; exit 1; }
if [ -s "$work/err" ]; then
  echo "FAIL: a fresh start wrote to the error stream:"; cat "$work/err"; exit 1
fi
echo "fresh database start: quiet"
