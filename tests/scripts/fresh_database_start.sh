#!/usr/bin/env bash
# A newsroom database started in a folder that has none says nothing on its error stream (it once
# told of a missing record file on every fresh start), leaves the temporary tables of other servers on
# the machine alone (a server starting clears every "#sql" file of its temporary folder), and stops.
#   fresh_database_start.sh SOURCE_DIR WORK_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
src=$1; work=$2
export FOLIO_DB_HOST=  # a private server, whatever the settings say
rm -rf "$work"; mkdir -p "$work"
others_table="${TMPDIR:-/tmp}/#sql-temptable-folio-$$-1-0.MAI"
trap 'bash "$src/newsroom/db.sh" stop "$work/db" >/dev/null 2>&1 || true; rm -f "$others_table"' EXIT
touch "$others_table"
bash "$src/newsroom/db.sh" start "$work/db" > "$work/out" 2> "$work/err" || { cat "$work/out" "$work/err"; exit 1; }
if [ -s "$work/err" ]; then
  echo "FAIL: a fresh start wrote to the error stream:"; cat "$work/err"; exit 1
fi
if [ ! -e "$others_table" ]; then
  echo "FAIL: the start removed another server's temporary table $others_table"; exit 1
fi
echo "fresh database start: quiet, other servers' temporary tables kept"
