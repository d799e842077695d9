#!/usr/bin/env bash
# A scenario run twice, by `layouthost run` and replayed through `layouthost serve` (serve_replay):
# both transcripts match the scenario's expected one (run_session.sh checks it), and both leave the
# same page documents on the workstation and, for a scenario with a database of its own, the same
# rows in the newsroom's tables.
#   serve_replay.sh BUILD_DIR SCENARIO_DIR NAME
set -euo pipefail
build=$1; dir=$2; name=$3
here=$(cd "$(dirname "$0")" && pwd)
out="$build/sessions/serve_replay/$name"
rm -rf "$out"; mkdir -p "$out"
dsn=$(sed -n 's/^DSN=\(t_[A-Za-z0-9_]*\).*/\1/p' "$dir/$name.ini" 2>/dev/null | head -n1 || true)

# Every table's rows, sorted, with the columns a clock fills left out (the server's own time).
rows() {
  [ -n "$dsn" ] || return 0
  eval "$("$NEWSROOM_DB_SCRIPT" env "$NEWSROOM_DB_DIR")"
  local db="$dsn" t
  for t in $($FOLIO_MARIADB -N -e "use $db; show tables"); do
    local cols
    cols=$($FOLIO_MARIADB -N -e "select group_concat(column_name order by ordinal_position) from information_schema.columns
           where table_schema='$db' and table_name='$t' and data_type not in ('datetime','timestamp','time','date')")
    [ -n "$cols" ] && [ "$cols" != NULL ] || continue
    echo "== $t"
    $FOLIO_MARIADB -N -e "use $db; select $cols from \`$t\`" | LC_ALL=C sort
  done
}

for mode in run serve; do
  if [ $mode = serve ]; then export SESSION_DRIVER="$build/serve_replay"; fi
  "$here/run_session.sh" "$build" "$dir" "$name" > "$out/$mode.transcript" 2>&1 || {
    cat "$out/$mode.transcript"; echo "serve_replay $name: the $mode session failed"; exit 1; }
  mv "$build/sessions/$name" "$out/$mode"
  rows > "$out/$mode.rows"
done

status=0
(cd "$out/run" && find . -iname '*.lyd' | LC_ALL=C sort) > "$out/run.documents"
(cd "$out/serve" && find . -iname '*.lyd' | LC_ALL=C sort) > "$out/serve.documents"
diff -u "$out/run.documents" "$out/serve.documents" || status=1
# A picture's file time at its import is the time the picture was put on the workstation (by
# each run anew), not anything the session did.
while read -r f; do
  cmp <(grep -v '"modifiedAtImport"' "$out/run/$f") <(grep -v '"modifiedAtImport"' "$out/serve/$f") ||
    { echo "$f differs"; status=1; }
done < "$out/run.documents"
diff -u "$out/run.rows" "$out/serve.rows" || status=1
[ $status -eq 0 ] && echo "serve_replay $name: $(wc -l < "$out/run.documents") documents and $(wc -l < "$out/run.rows") rows alike"
exit $status
