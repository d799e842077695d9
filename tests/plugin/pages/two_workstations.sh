#!/usr/bin/env bash
# Two workstations (A: demo, B: chief) against one newsroom database with a pinned clock
# (work day 2026-12-05, issue 2026-12-06) and one shared server drive s:.
#   two_workstations.sh BUILD_DIR TEST_DIR
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/pages-two-workstations"
rm -rf "$work"; mkdir -p "$work/server"
db="${NEWSROOM_DB_SCRIPT:-$src/newsroom/db.sh}"
"$db" newdb "$NEWSROOM_DB_DIR" t_pages_two --demo --clock '2026-12-05 10:00:00' >/dev/null
eval "$("$db" env "$NEWSROOM_DB_DIR")"
sql() { $FOLIO_MARIADB -N -e "use t_pages_two; $1"; }

workstation() {  # NAME: a fresh root with the demo templates and settings on DSN t_pages_two
  local root="$work/$1"
  mkdir -p "$root/c/WINDOWS/system32/LayoutINI" "$root/c/folioset/templates"
  sed 's/^DSN=newsroom/DSN=t_pages_two/' "$src/tests/sessions/db_page_open.ini" \
    > "$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
  cp "$src/newsroom/templates/"*.lyd "$root/c/folioset/templates/"
}
run() {  # MACHINE SCRIPT: runs layouthost, prints and keeps the transcript
  FOLIO_DRIVES="s=$work/server" "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/$1" \
    --machine "$1" run "$2" > "$work/$1.out" 2>&1 || { cat "$work/$1.out"; echo "FAIL: layouthost $1"; exit 1; }
  cat "$work/$1.out"
}
fail() { echo "FAIL: $*"; exit 1; }
open_first_page() {  # USER: the session lines that log in and open the City edition's first page
  cat <<S
dialog 30000
set 10 $1
set 20 $1
press 1
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 0
press 1
S
}
workstation A; workstation B

# A opens the first page of the City edition: page file in its dated folder, page record, filled
# placeholders, the held row, the open log; after 150 s the backup timer copies it to the server.
{ open_first_page demo; cat <<'S'
expect no-message
# The open ends by showing the page's story palette.
expect dialog 32000
expect file c:\Layoutpages\2026-12-05\06122026-CTY-01.lyd
expect file c:\folioset\logs\2026-12-05\pageopenlog.txt
dump boxes
expect transcript "185:\"2026-12-06\" 225:\"2026-12-05\""
expect transcript "text \"1\" data LYSL@1 8:\"PAGENUMBOX\""
expect transcript "text \"Sunday6December , 2026\""
expect no-file s:\Layoutpages\2026-12-05\06122026-CTY-01.lyd
advance 150
expect file s:\Layoutpages\2026-12-05\06122026-CTY-01.lyd
S
} > "$work/a.txt"
run A "$work/a.txt"
[ "$(sql "select userid,status1,user_name,machine,ad_flow_status from pagerelease where EduOrSupCode=1 and PageNo=1 and pagedate='2026-12-06'")" = "$(printf 'E001\tA\tE001\tA\tY')" ] \
  || fail "page 1 is not held by A: $(sql 'select * from pagerelease')"
grep -q "$(printf 'demo\tCity Edition\t1\t06122026-CTY-01.lyd\t')" "$work/A/c/folioset/logs/2026-12-05/pageopenlog.txt" \
  || fail "open log line"
[ "$(sql "select count(*) from pagepreview where Editioncode=1 and PageNo=1 and previewdate='2026-12-05'")" = 1 ] \
  || fail "preview row"

# B (chief) is refused the page A holds, and opens nothing.
{ open_first_page chief; cat <<'S'
expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"
dump boxes
S
} > "$work/b.txt"
run B "$work/b.txt"
grep -q '^no document$' "$work/B.out" || fail "B opened a document"

# The lock cannot be stolen even when the holder check is passed: page 2 is held by a workstation
# whose user has no employee row (the holder query finds nobody), and B's take is refused.
sql "insert into pagerelease(EduOrSupCode,PageNo,pagedate,PageStartTime,EmployeeCode,userid,status1,ad_flow_status) values(1,2,'2026-12-06','2026-12-05 09:00:00','X9','X9','OTHER','Y')"
sed 's/^pick 6 0$/pick 6 1/; s/^expect message .*/expect message "Page Locked" "This Page Already Opened From Machine N"/' "$work/b.txt" > "$work/b2.txt"
run B "$work/b2.txt"
[ "$(sql "select userid,status1 from pagerelease where EduOrSupCode=1 and PageNo=2")" = "$(printf 'X9\tOTHER')" ] \
  || fail "page 2 changed hands"

# A releases page 1 for production; once released (later than its start) B is refused with the
# release message.
{ open_first_page demo; cat <<'S'
expect no-message
menu "&Page Release"
S
} > "$work/a2.txt"
run A "$work/a2.txt"
[ "$(sql "select release_page from pagerelease where EduOrSupCode=1 and PageNo=1")" = Y ] || fail "not released"
# The pinned clock stands still: the page is made to have started an hour before its release.
sql "update pagerelease set PageStartTime=Rdate - interval 1 hour where EduOrSupCode=1 and PageNo=1"
sed 's/^expect message .*/expect message "PagePass" "This Page Has Already Released for Production. To Open It Contact The Administrator."/' "$work/b.txt" > "$work/b3.txt"
run B "$work/b3.txt"
echo "two workstations: ok"
