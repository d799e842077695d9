#!/usr/bin/env bash
# Pages exchanged with other centres, on a newsroom database of its own with a pinned clock (work day
# 2026-12-05, issue 2026-12-06): a page uploaded by another centre opened where it lies and copied
# into this centre's page location; the page in front queued for other centres; the companion
# programs of "&Import Page" and "&Copy Page" started with their parameter file.
#   page_exchange.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/pages-exchange"
rm -rf "$work"; mkdir -p "$work"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_pages_exchange

# A workstation whose page location's name holds an apostrophe, so that every path the plug-in puts
# into a statement carries one.
workstation() {  # NAME [SETTINGS...]
  local root="$work/$1"; shift
  new_workstation "$root" "$@"
  sed -i 's/^PageLocation=.*/PageLocation=c:\\Layout'"'"'pages/;
          s/^PageLocationServer=.*/PageLocationServer=c:\\server\\Layoutpages/' \
    "$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
}
run() {  # MACHINE SCRIPT
  "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/$1" --machine "$1" run "$2" \
    > "$work/$1.out" 2>&1 || { cat "$work/$1.out"; echo "FAIL: layouthost $1"; exit 1; }
  cat "$work/$1.out"
}
log_in() { printf 'dialog 30000\nset 10 %s\nset 20 %s\npress 1\n' "$1" "$1"; }
workstation A

# The two pages the demo newsroom lists as uploaded on the work day, each with a text of its own,
# where their rows say they are.
{ log_in demo; cat <<'S'
new 612 792
box text 72 72 200 400
type North edition
save c:\folioset\North.lyd
close
new 612 792
box text 72 72 200 400
type Head office special
save c:\folioset\Head.lyd
close
S
} > "$work/make.txt"
run A "$work/make.txt" > /dev/null
mkdir -p "$work/A/c/folioset/upload/north" "$work/A/c/folioset/upload/head"
mv "$work/A/c/folioset/North.lyd" "$work/A/c/folioset/upload/north/NorthRegion-01.lyd"
mv "$work/A/c/folioset/Head.lyd" "$work/A/c/folioset/upload/head/O'Hara-Special.lyd"

# A centre's row that names the workstation's settings file (database password included): it is
# never copied into the page folder.
sql "insert into centerlayoutpages (filepath1, pagename, curdate, centercode)
     values ('C:\\WINDOWS\\system32\\LayoutINI\\KqVmrDezu_Flow.ini', 'Settings.lyd', '2026-12-05 19:00:00', 2)"

# The centre dialog: each check, the page opened where it lies; then the copy with its four checks,
# a copy onto the page there asked for (No keeps it, Yes replaces it), a row naming a file that is
# no centre's page refused, and a day without uploads.
{ log_in demo; cat <<'S'
menu "&Copy Center Page"
dialog 6000
dump dialog
press 6017
expect message "FolioSet Ver(2.0)" "Please Select Center Name for  Page"
pick 6001 "North Bureau"
press 6017
expect message "FolioSet Ver(2.0)" "Please Select Source Page"
pick 6002 "NORTHREGION-01"
press 6017
expect no-message
expect dialog none
dump boxes
expect transcript "North edition"
close
menu "&Copy Center Page"
dialog 6000
press 6011
expect message "FolioSet Ver(2.0)" "Please Select Center Name for Source Page"
pick 6001 "North Bureau"
press 6011
expect message "FolioSet Ver(2.0)" "Please Select Page Name for Source Page"
pick 6002 "NORTHREGION-01"
press 6011
expect message "FolioSet Ver(2.0)" "Please Select Edition Name for Destination Page"
pick 6003 "City Edition"
press 6011
expect message "FolioSet Ver(2.0)" "Please Select Page Number for Destination Page"
# Page 3 (a number picks by row).
pick 6004 2
press 6011
expect no-message
expect file c:\Layout'pages\2026-12-05\CTY-pg3-0.lyd
pick 6001 "Head Office"
pick 6002 "O'HARA-SPECIAL"
answer No
press 6011
expect message "FolioSet Ver(2.0)" "Are You Sure you want to copy this page?"
open c:\Layout'pages\2026-12-05\CTY-pg3-0.lyd
dump boxes
expect transcript "North edition"
close
answer Yes
press 6011
expect message "FolioSet Ver(2.0)" "Are You Sure you want to copy this page?"
open c:\Layout'pages\2026-12-05\CTY-pg3-0.lyd
dump boxes
expect transcript "Head office special"
close
pick 6001 "North Bureau"
pick 6002 "SETTINGS"
pick 6004 3
press 6011
expect transcript "is not a page file of the centres' pages"
expect no-file c:\Layout'pages\2026-12-05\CTY-pg4-0.lyd
pick 6018 3
dump dialog
press 2
expect dialog none
S
} > "$work/centre.txt"
run A "$work/centre.txt"
last_centres=$(awk '/item 6001 list/{found=NR} {line[NR]=$0} END{print line[found+1]}' "$work/A.out")
[[ "$last_centres" == *'item 1002 static'* ]] || fail "centres listed for a day without uploads: $last_centres"

# The transfer queue: another sender's row is there; "AllCenter" queues a row for each listed centre
# with the numbers after it; then the one centre left selected (a second pick takes a row's
# selection back), this time copied to the server as well; then the two centres selected.
# A document in the page location that is no page of the newsroom is not queued.
sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
     values (7,2,4,'2026-12-05','Y','3','06122026-MET-04.lyd','N','E003')"
{ log_in demo; cat <<'S'
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 0
press 1
expect no-message
menu "Page Transfer"
dialog 32028
dump dialog
press 4
expect message "Error" "Please Select a Center"
check 7 1
press 4
expect no-message
expect transcript "dialog close 32028"
expect file c:\folioset\cfo\2026-12-05\06122026-CTY-01.lyd
menu "Page Transfer"
dialog 32028
pick 1 "Print Centre South"
pick 1 "North Bureau"
pick 1 "North Bureau"
check 6 1
press 4
expect no-message
menu "Page Transfer"
dialog 32028
pick 1 "Print Centre South"
pick 1 "North Bureau"
press 4
expect no-message
expect file c:\server\Layoutpages\2026-12-05\06122026-CTY-01.lyd
open c:\Layout'pages\2026-12-05\CTY-pg3-0.lyd
menu "Page Transfer"
dialog 32028
check 7 1
press 4
expect message "Warning" "This is not a valid Page."
S
} > "$work/transfer.txt"
run A "$work/transfer.txt"
grep -q "row 1 \"Print Centre South\"" "$work/A.out" || fail "centres to send to"
queue=$(sql "select sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode from cfoautosent order by sno")
expected=$(printf '%s\n' \
  "7	2	4	2026-12-05	Y	3	06122026-MET-04.lyd	N	E003" \
  "8	1	1	2026-12-05	N	2	06122026-CTY-01.lyd	N	E001" \
  "9	1	1	2026-12-05	N	3	06122026-CTY-01.lyd	N	E001" \
  "10	1	1	2026-12-05	N	3	06122026-CTY-01.lyd	Y	E001" \
  "11	1	1	2026-12-05	N	2	06122026-CTY-01.lyd	N	E001" \
  "12	1	1	2026-12-05	N	3	06122026-CTY-01.lyd	N	E001")
[ "$queue" = "$expected" ] || fail "transfer queue:
$queue"

# "CENTERCODE" names this centre, which is not offered; whatever follows its number is no statement.
workstation B
sed -i "/^\[Database Connection\]/a CENTERCODE=2' or '1'='1" "$work/B/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
mkdir -p "$work/B/c/Layout'pages"
{ log_in demo; printf 'new 612 792\nsave c:\\Layout'"'"'pages\\x.lyd\nmenu "Page Transfer"\ndialog 32028\ndump dialog\n'; } > "$work/b.txt"
run B "$work/b.txt"
grep -q 'row 0 "Print Centre South"' "$work/B.out" && ! grep -q 'North Bureau' "$work/B.out" \
  || fail "centres offered with CENTERCODE=2"

# The companion programs: the employee code replaces the parameter file whole, and each program starts
# once when its dialog opens.
mkdir -p "$work/A/c/folioset/foliosetR2"
printf 'E999 left by an earlier user\r\n' > "$work/A/c/folioset/foliosetR2/kel1.txt"
{ log_in demo; cat <<'S'
menu "&Import Page"
dialog 32002
press 2
expect dialog none
menu "&Copy Page"
dialog 17000
press 2
S
} > "$work/companion.txt"
run A "$work/companion.txt"
[ "$(cat "$work/A/c/folioset/foliosetR2/kel1.txt")" = E001 ] || fail "import program's kel1.txt"
[ "$(cat "$work/A/c/folioset/kel1.txt")" = E001 ] || fail "copy program's kel1.txt"
[ "$(grep -c '^process .*prjlayoutimportpage.exe' "$work/A.out")" = 1 ] || fail "import program not started once"
[ "$(grep -c '^process .*layoutcopypage.exe' "$work/A.out")" = 1 ] || fail "copy program not started once"
echo "page exchange: ok"
