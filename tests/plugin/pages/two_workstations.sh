#!/usr/bin/env bash
# Two workstations (A: demo, B: demo or chief) against one newsroom database with a pinned clock
# (work day 2026-12-05, issue 2026-12-06) and one shared server drive s:.
#   two_workstations.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/pages-two-workstations"
rm -rf "$work"; mkdir -p "$work/server"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_pages_two

workstation() {  # NAME [SETTINGS...]: a fresh root with the demo templates and settings on DSN t_pages_two
  local name=$1; shift
  new_workstation "$work/$name" "$@"
}
run() {  # MACHINE SCRIPT: runs layouthost, prints and keeps the transcript (and the ODBC trace)
  rm -f "$work/$1.odbc"
  FOLIO_ODBC_TRACE="$work/$1.odbc" FOLIO_DRIVES="s=$work/server" "$build/layouthost" --plugin "$build/libfolioset.so" \
    --root "$work/$1" --machine "$1" run "$2" > "$work/$1.out" 2>&1 || { cat "$work/$1.out"; echo "FAIL: layouthost $1"; exit 1; }
  cat "$work/$1.out"
}
log_in() {  # USER
  printf 'dialog 30000\nset 10 %s\nset 20 %s\npress 1\n' "$1" "$1"
}
holder() {  # EDITION PAGENO: the lock row's holder of the issue 2026-12-06
  sql "select concat(ifnull(userid,'NULL'),'/',ifnull(status1,'NULL')) from pagerelease where EduOrSupCode=$1 and PageNo=$2 and pagedate='2026-12-06'"
}
open_page() {  # USER EDITION-ROW PAGE-ROW: the session lines that log in and open a page
  log_in "$1"
  cat <<S
menu "Open &Page"
dialog 26000
pick 4 $2
pick 6 $3
press 1
S
}
open_first_page() { open_page "$1" 0 0; }  # the City edition's first page
# S (demo) and M (maya) record two pages for the page switch: the City edition's first page and the
# supplement's.
switch_pages='[Multiple Page]
MultiplePage=Y
Edition1=1
Page1=1
EditionName1=City Edition
Edition2=3
Page2=1
EditionName2=Weekend Supplement'
workstation A; workstation B; workstation S "$switch_pages"; workstation M "$switch_pages"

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
# A stops as a crash would: the page stays held (an ended host gives its pages back).
crash
S
} > "$work/a.txt"
run A "$work/a.txt"
[ "$(sql "select userid,status1,user_name,machine,ad_flow_status from pagerelease where EduOrSupCode=1 and PageNo=1 and pagedate='2026-12-06'")" = "$(printf 'E001\tA\tE001\tA\tY')" ] \
  || fail "page 1 is not held by A: $(sql 'select * from pagerelease')"
grep -q "$(printf 'demo\tCity Edition\t1\t06122026-CTY-01.lyd\t')" "$work/A/c/folioset/logs/2026-12-05/pageopenlog.txt" \
  || fail "open log line"
[ "$(sql "select count(*) from pagepreview where Editioncode=1 and PageNo=1 and previewdate='2026-12-05'")" = 1 ] \
  || fail "preview row"
# From OK on (after the page pick's logical number), every statement of the open runs once: the
# paper date is loaded once, the lock taken once.
# (up to the backup timer's copy, which asks for the page's logical number again to find its lock
# row)
after_pick=$(grep -n '^SQLExecDirect C1 select logicalpageno' "$work/A.odbc" | head -1 | cut -d: -f1)
backup=$(grep -n '^SQLExecDirect C1 select logicalpageno' "$work/A.odbc" | sed -n 2p | cut -d: -f1)
open_statements=$(head -n "$((${backup:-$(wc -l < "$work/A.odbc")} - 1))" "$work/A.odbc" | tail -n +"$((after_pick + 1))" \
  | grep '^SQLExecDirect' | sed 's/ -> -\?[0-9]*$//')
[ -n "$open_statements" ] || fail "no statements traced"
twice=$(sort <<< "$open_statements" | uniq -d)
[ -z "$twice" ] || fail "statements run more than once in one open: $twice"
[ "$(grep -c "DATE_FORMAT(now(),'%H')" <<< "$open_statements")" = 1 ] || fail "paper date loaded more than once"
[ "$(grep -c '^SQLExecDirect TC1 Insert into pagerelease' <<< "$open_statements")" = 1 ] || fail "lock not taken once"
echo "open statements: $(wc -l <<< "$open_statements"), each once"

# B, the same user on another workstation, is refused the page A holds, and opens nothing.
{ open_first_page demo; cat <<'S'
expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"
dump boxes
S
} > "$work/b.txt"
run B "$work/b.txt"
grep -q '^no document$' "$work/B.out" || fail "B opened a document"

# The lock cannot be stolen even when the holder check is passed: page 2 is held by a workstation
# whose user has no employee row (the holder query finds nobody), and B's take is refused, naming
# the holder it found after all.
sql "insert into pagerelease(EduOrSupCode,PageNo,pagedate,PageStartTime,EmployeeCode,userid,status1,ad_flow_status) values(1,2,'2026-12-06','2026-12-05 09:00:00','X9','X9','OTHER','Y')"
sed 's/^pick 6 0$/pick 6 1/; s/^expect message .*/expect message "Page Locked" "This Page Already Opened From Machine OTHER By user X9"/' "$work/b.txt" > "$work/b2.txt"
run B "$work/b2.txt"
[ "$(holder 1 2)" = "X9/OTHER" ] || fail "page 2 changed hands"

# A row another newsroom program left with a NULL holder is free: B takes page 3.
sql "insert into pagerelease(EduOrSupCode,PageNo,pagedate,PageStartTime,EmployeeCode,userid,status1,ad_flow_status) values(1,3,'2026-12-06','2026-12-05 09:00:00','X9',NULL,NULL,'Y')"
{ open_page chief 0 2; echo 'expect no-message'; echo 'expect file c:\Layoutpages\2026-12-05\06122026-CTY-03.lyd'; echo crash; } > "$work/b-null.txt"
run B "$work/b-null.txt"
[ "$(holder 1 3)" = "E002/B" ] || fail "page 3 with a NULL holder was not taken: $(holder 1 3)"

# The supplement prints its pages 1-4 as 33-36: A opens its first page; the lock row is kept under
# the printed number, the page carries it, and B is refused by Open Page and by the page switch
# (Ctrl+Down) alike, as on the City edition's first page.
{ open_page demo 2 0; cat <<'S'
expect no-message
expect file c:\Layoutpages\2026-12-05\06122026-SUP-01.lyd
dump boxes
expect transcript "text \"33\" data LYSL@1 8:\"PAGENUMBOX\""
crash
S
} > "$work/a-sup.txt"
run A "$work/a-sup.txt"
[ "$(holder 3 33)" = "E001/A" ] || fail "the supplement's lock row: $(sql 'select EduOrSupCode,PageNo,userid,status1 from pagerelease where EduOrSupCode=3')"
{ open_page demo 2 0; echo 'expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"'; } > "$work/b-sup.txt"
run B "$work/b-sup.txt"
{ log_in demo; cat <<'S'
key Ctrl+Down
expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"
key Ctrl+Down
expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"
dump boxes
S
} > "$work/s-switch.txt"
run S "$work/s-switch.txt"
[ "$(grep -c 'This Page Already Opened From Machine A' "$work/S.out")" = 2 ] || fail "the switch was not refused twice"
grep -q '^no document$' "$work/S.out" || fail "S switched to a page A holds"
[ "$(holder 1 1)" = "E001/A" ] && [ "$(holder 3 33)" = "E001/A" ] || fail "the switch took a page A holds"
# A switch to a free page (the Metro edition's fifth page) takes it and opens it, each statement once.
workstation W '[Multiple Page]' 'MultiplePage=Y' 'Edition1=2' 'Page1=5' 'EditionName1=Metro Edition'
{ log_in demo; printf 'key Ctrl+Down\nexpect no-message\ncrash\n'; } > "$work/w.txt"
run W "$work/w.txt"
grep -q 'document open "c:\\Layoutpages\\2026-12-05\\06122026-MET-05.lyd"' "$work/W.out" || fail "the switch did not open the page"
[ "$(holder 2 5)" = "E001/W" ] || fail "the switch did not take the page: $(holder 2 5)"
# (from the switch's first statement, the rights check, on)
switch_start=$(grep -n "^SQLExecDirect C1 Select Pagecode from editionpages" "$work/W.odbc" | head -1 | cut -d: -f1)
twice=$(tail -n +"$switch_start" "$work/W.odbc" | grep '^SQLExecDirect' | sed 's/ -> -\?[0-9]*$//' | sort | uniq -d)
[ -z "$twice" ] || fail "statements run more than once in one switch: $twice"

# Maya composes Metro pages only: the switch does not reach the City edition for her.
{ log_in maya; echo 'key Ctrl+Down'; echo 'expect message "Page Switch" "You May Not Compose Page 1 of City Edition."'; } \
  > "$work/m-switch.txt"
run M "$work/m-switch.txt"
[ -z "$(sql "select 1 from pagerelease where userid='E003'")" ] || fail "maya took a page"

# A hostile import row names the workstation's settings file as the page: refused, nothing is copied
# over it, nothing is opened, and the page taken for the open is given back.
sql "insert into pageimporttable(editioncode,pageno,sdate,empcpde,pagename) values(1,6,'2026-12-05','X9','..\\..\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini')"
ini="$work/A/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
before=$(md5sum < "$ini")
{ open_page demo 0 5; cat <<'S'
expect message "Page" "The name \"..\\..\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini\" read from the database is not a file name. The page is not opened."
dump boxes
S
} > "$work/a-hostile.txt"
run A "$work/a-hostile.txt"
[ "$(md5sum < "$ini")" = "$before" ] || fail "the settings file was written over"
grep -q '^no document$' "$work/A.out" || fail "a document was opened"
[ "$(holder 1 6)" = "/" ] || fail "the hostile page was left held: $(holder 1 6)"

# "Previous Page": the previous issue's page is opened from its dated file, copied afresh under a
# name with its day; a stale copy of another day is never opened in its place.
workstation P
cp "$work/P/c/folioset/templates/City-02.lyd" "$work/P/c/City Edition-pg1-0.lyd"
previous_page() {
  log_in demo
  printf 'menu "Open &Page"\ndialog 26000\npick 4 0\npick 6 0\ncheck 8 1\nset 9 12-06-2026\npress 1\n'
}
{ previous_page; echo 'expect message "Open Previous Page" "Error in Opening The Page. TryAgain"'; echo 'dump boxes'; } > "$work/p1.txt"
run P "$work/p1.txt"
grep -q '^no document$' "$work/P.out" || fail "a stale previous page was opened"
mkdir -p "$work/P/c/Layoutpages/2026-12-05"
cp "$work/P/c/folioset/templates/City-01.lyd" "$work/P/c/Layoutpages/2026-12-05/City Edition-pg1-0.lyd"
{ previous_page; echo 'expect no-message'; } > "$work/p2.txt"
run P "$work/p2.txt"
grep -q 'document open "c:\\2026-12-05-City Edition-pg1-0.lyd"' "$work/P.out" || fail "the previous page was not opened"

# A chosen month without a day opens that month's page (the day kept); 31 February is refused.
{ log_in demo; cat <<'S'
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 3
pick 12 10
press 1
expect no-message
expect file c:\Layoutpages\2026-11-05\06112026-CTY-04.lyd
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 4
pick 11 30
pick 12 1
press 1
expect message "Invalid Date" "There is no 31 Feb 2026. Please choose a day the month has."
expect dialog 26000
crash
S
} > "$work/a-dates.txt"
run A "$work/a-dates.txt"
[ "$(sql "select concat(userid,'/',status1) from pagerelease where EduOrSupCode=1 and PageNo=4 and pagedate='2026-11-06'")" = "E001/A" ] \
  || fail "the November page's lock row"
# The open keeps its own day to the end: the preview row is the November page's, not today's.
[ "$(sql "select count(*) from pagepreview where Editioncode=1 and PageNo=4 and previewdate='2026-11-05'")" = 1 ] \
  || fail "the November page's preview row: $(sql 'select * from pagepreview where PageNo=4')"
[ -z "$(sql "select 1 from pagerelease where EduOrSupCode=1 and PageNo=5")" ] || fail "31 February locked a page"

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

# The same on the supplement: the release marks the row of the printed number, and B is refused.
{ open_page demo 2 0; echo 'expect no-message'; echo 'menu "&Page Release"'; } > "$work/a-sup2.txt"
run A "$work/a-sup2.txt"
[ "$(sql "select release_page from pagerelease where EduOrSupCode=3 and PageNo=33")" = Y ] || fail "supplement not released"
sql "update pagerelease set PageStartTime=Rdate - interval 1 hour where EduOrSupCode=3 and PageNo=33"
sed 's/^expect message .*/expect message "PagePass" "This Page Has Already Released for Production. To Open It Contact The Administrator."/' "$work/b-sup.txt" > "$work/b-sup3.txt"
run B "$work/b-sup3.txt"

# With "RELEASEXNT" = "Y" and "Update Add" ticked the page list holds the pages released for the
# issue: the City edition's first page.
workstation R
sed -i 's/^RELEASEXNT=N$/RELEASEXNT=Y/' "$work/R/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
{ log_in chief; printf 'menu "Open &Page"\ndialog 26000\ncheck 19 1\npick 4 0\ndump dialog\n'; } > "$work/r.txt"
run R "$work/r.txt"
grep -q 'Front Page' "$work/R.out" || fail "the released page is not listed"
! grep -q '"City"' "$work/R.out" || fail "an unreleased page is listed"
# A workstation that is gone leaves its page held: A opens the City edition's page 7 and crashes.
# The same user elsewhere is refused as before; so is the chief (who may free held pages) while A's
# last sign of life is fresh. Once A has been silent for long the chief is shown the holder, the time
# it took the page and that silence: No leaves it with A, Yes takes it over (and logs it).
{ open_page demo 0 6; echo 'expect no-message'; echo crash; } > "$work/a-gone.txt"
run A "$work/a-gone.txt"
[ "$(holder 1 7)" = "E001/A" ] || fail "A's page 7 is not held: $(holder 1 7)"
{ open_page demo 0 6; echo 'expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo"'; } > "$work/b-gone.txt"
run B "$work/b-gone.txt"
{ open_page chief 0 6; echo 'expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo. That workstation was working on the page 0 seconds ago; a page is taken over only from a workstation that has given no sign of life for 5 minutes."'; echo 'dump boxes'; } > "$work/b-alive.txt"
run B "$work/b-alive.txt"
grep -q '^no document$' "$work/B.out" || fail "B opened a page whose holder is at work"
sql "update pagerelease set HolderAlive='2026-12-05 09:50:00' where EduOrSupCode=1 and PageNo=7"
take_over='expect message "Page Locked" "This Page Already Opened From Machine A By user Dana  Demo since 2026-12-05 10:00:00. That workstation has given no sign of life for 10 minutes (last at 2026-12-05 09:50:00). Take the page over? Its work not saved on the server is lost."'
{ echo 'answer No'; open_page chief 0 6; echo "$take_over"; echo 'dump boxes'; } > "$work/b-keep.txt"
run B "$work/b-keep.txt"
grep -q '^no document$' "$work/B.out" || fail "B opened the page after No"
[ "$(holder 1 7)" = "E001/A" ] || fail "No took the page: $(holder 1 7)"
{ echo 'answer Yes'; open_page chief 0 6; echo "$take_over"; echo 'expect file c:\Layoutpages\2026-12-05\06122026-CTY-07.lyd'; echo crash; } > "$work/b-take.txt"
run B "$work/b-take.txt"
[ "$(holder 1 7)" = "E002/B" ] || fail "the take-over did not take the page: $(holder 1 7)"
grep -q "$(printf 'chief\tCity Edition\t7\tA\tE001\t2026-12-05 10:00:00\t')" "$work/B/c/folioset/logs/2026-12-05/pagetakeoverlog.txt" \
  || fail "the take-over is not logged"
# A host that ends gives its pages back, its server copy written first.
{ open_page chief 0 6; echo 'expect no-message'; } > "$work/b-end.txt"
run B "$work/b-end.txt"
[ "$(holder 1 7)" = "/" ] || fail "the ended host kept page 7: $(holder 1 7)"
[ -f "$work/server/Layoutpages/2026-12-05/06122026-CTY-07.lyd" ] || fail "page 7 is not on the server"

# A server drive whose folder cannot be made (here a file stands where it should be) does not stop
# the workstation: it says so, opens the City edition's page 8, keeps it on its own disk, and a save
# that cannot reach the server keeps the page held.
workstation G
: > "$work/no-server"
{ open_page demo 0 7; echo 'expect no-message'; echo 'save'; echo 'expect file c:\Layoutpages\2026-12-05\06122026-CTY-08.lyd'; echo crash; } > "$work/g.txt"
FOLIO_DRIVES="s=$work/no-server" "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/G" --machine G \
  run "$work/g.txt" > "$work/G.out" 2>&1 || { cat "$work/G.out"; fail "the workstation without its server folder did not run"; }
grep -q '^layouthost: the server page location is not there' "$work/G.out" || fail "the missing server folder is not told"
grep -q '^message "Save Fail Alert" "The page was not saved on the server' "$work/G.out" || fail "the failed copy is not told"
[ "$(holder 1 8)" = "E001/G" ] || fail "the page whose copy failed was given back: $(holder 1 8)"

echo "two workstations: ok"
