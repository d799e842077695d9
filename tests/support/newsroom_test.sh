# Shared by the end-to-end shell tests (sourced): a newsroom database of the test's own, made afresh
# from the demo newsroom on a pinned clock (work day 2026-12-05, issue 2026-12-06), and workstations
# whose settings use it. The sourcing script sets `src` (the repository) first.
#   newsroom_db NAME                     make database NAME (its DSN is NAME); sql and fail use it
#   new_workstation ROOT [LINE...]       a fresh root: the settings of the page-open scenario on this
#                                        database with LINEs appended, and the demo page templates
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"

newsroom_db() {
  test_db=$1
  local script="${NEWSROOM_DB_SCRIPT:-$src/newsroom/db.sh}"
  "$script" newdb "$NEWSROOM_DB_DIR" "$test_db" --demo --clock '2026-12-05 10:00:00' >/dev/null
  eval "$("$script" env "$NEWSROOM_DB_DIR")"
}

sql() { $FOLIO_MARIADB -N -e "use $test_db; $1"; }

fail() { echo "FAIL: $*"; exit 1; }

new_workstation() {
  local root=$1; shift
  mkdir -p "$root/c/WINDOWS/system32/LayoutINI" "$root/c/folioset/templates"
  { sed "s/^DSN=newsroom/DSN=$test_db/" "$src/tests/sessions/db_page_open.ini"
    if [ $# -gt 0 ]; then printf '%s\n' "$@"; fi; } > "$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
  cp "$src/newsroom/templates/"*.lyd "$root/c/folioset/templates/"
}
