# The benchmark session shared by the database benches (sourced): a workstation (build/layouthost
# with the plug-in) logs in as demo, opens City page 1 and flows its lead story, on a fresh copy of
# the demo newsroom; the figure is the best of BENCH_RUNS sessions (default 5), less the same session
# that only logs in. The sourcing script sets `src` (the repository), `build` and `work` (a scratch
# folder), and the newsroom with NEWSROOM_DB_SCRIPT and NEWSROOM_DB_DIR; BENCH_DSN appends to the
# settings' data source ("_proxy", "_node1": a cluster's other addresses).
#   . bench/open_and_flow.sh; open_and_flow_ms
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"

bench_log_in='dialog 30000
set 10 demo
set 20 demo
press 1
'
printf '%s' "$bench_log_in" > "$work/log-in.txt"
{ printf '%s' "$bench_log_in"; cat <<'S'
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 0
press 1
expect dialog 32000
pick 11 "Port expansion cleared as container trade doubles"
click 36 150
expect no-message
close
S
} > "$work/open-and-flow.txt"

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# A fresh copy of the demo newsroom and a fresh workstation on it.
fresh_session_files() {
  . "$src/tests/support/newsroom_test.sh"
  newsroom_db t_bench_cl
  rm -rf "$work/ws" "$work/server"; mkdir -p "$work/server"
  new_workstation "$work/ws"
  [ -z "${BENCH_DSN:-}" ] || sed -i "s/^DSN=.*/&$BENCH_DSN/" "$work/ws/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
}

run_session() {  # SCRIPT
  FOLIO_DRIVES="s=$work/server" "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/ws" \
    --machine BENCH run "$1" > "$work/session.out" 2>&1 || { cat "$work/session.out" >&2; exit 1; }
}

# One session on a fresh database and workstation; prints its milliseconds.
session_ms() {  # SCRIPT
  fresh_session_files
  local start; start=$(now_ms)
  run_session "$1"
  echo $(( $(now_ms) - start ))
}

open_and_flow_ms() {
  local best=999999 base=999999 i t
  for ((i = 0; i < ${BENCH_RUNS:-5}; i++)); do
    t=$(session_ms "$work/log-in.txt"); [ "$t" -lt "$base" ] && base=$t
    t=$(session_ms "$work/open-and-flow.txt"); [ "$t" -lt "$best" ] && best=$t
  done
  echo $(( best - base ))
}
