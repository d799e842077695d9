#!/usr/bin/env bash
# The page import between two centres on one newsroom database with a pinned clock (work day
# 2026-12-05, issue 2026-12-06): A (head office) makes City page 3 with a story and its ads and
# transfers it; B (North Bureau, CENTERCODE 2, which prints the City edition's pages as its Metro
# edition's) starts the import program from "&Import Page" and opens the page as its own. Then: a
# second run changes nothing, a page held at B is not replaced (and is imported once it is free), and
# hostile page files and rows are refused with nothing written.
#   page_import.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/companion-page-import"
rm -rf "$work"; mkdir -p "$work/serverA" "$work/serverB"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_page_import

settings() { echo "$work/$1/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"; }
new_workstation "$work/A" '[AD DUMMY SETTINGS]' 'Reference File Location=c:\folioset\addummy' 'Image Path=c:\folioset\ads'
new_workstation "$work/B" '[PAGE IMPORT]' 'Edition1=2' '[ExeQuery]' 'PathImport1="c:\folioset\foliosetR2\" '
# B is centre 2 and reads A's transfer folder as its drive t:.
sed -i '/^\[Database Connection\]/a CENTERCODE=2' "$(settings B)"
sed -i 's/^cfopath=.*/cfopath=t:\\/' "$(settings B)"
mkdir -p "$work/A/c/folioset/cfo"
bash "$src/newsroom/ads/install-ads.sh" "$work/A" 2026-12-05 2026-12-06 "$build/newsroom/ads/pictures" >/dev/null
mkdir -p "$work/A/c/folioset/photos/processed"
"$build/demo_photos" "$work/A/c/folioset/photos/processed" >/dev/null

run() {  # MACHINE SCRIPT
  local drives="s=$work/serverA"
  [ "$1" = B ] && drives="s=$work/serverB,t=$work/A/c/folioset/cfo"
  FOLIO_DRIVES="$drives" "$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/$1" --machine "$1" \
    run "$2" > "$work/$1.out" 2>&1 || { cat "$work/$1.out"; fail "layouthost $1"; }
}
import_b() {  # the program as a desk or a timer runs it on B
  FOLIO_DRIVES="s=$work/serverB,t=$work/A/c/folioset/cfo" "$build/folio-import" --root "$work/B" --machine B "$@"
}
log_in() { printf 'dialog 30000\nset 10 %s\nset 20 %s\npress 1\n' "$1" "$1"; }
open_page() {  # EDITION-ROW PAGE-ROW
  printf 'menu "Open &Page"\ndialog 26000\npick 4 %s\npick 6 %s\npress 1\n' "$1" "$2"
}
queue() { sql "select sno,centername,flag from cfoautosent order by sno" | tr '\t\n' ' ;'; }
rows_b() {  # what B's import registers
  sql "select editioncode,pageno,sdate,empcpde,pagename from pageimporttable where editioncode=2 order by pageno;
       select pageno,pageday,pagename from layoutdailypagedummy where editioncode=2 and pageno=3 order by pageday"
}
files_b() { (cd "$work" && find B/c/Layoutpages serverB -type f -name '*.lyd' -exec md5sum {} + | sort); }

# A: City page 3 with its ads and a story, saved, then sent to every other centre.
{ log_in demo; open_page 0 2; cat <<'S'
expect no-message
menu "&Flow Ad Dummy"
expect no-message
dialog 32000
pick 11 "Hospital wing opens a year early"
click 245 80
idle 1
expect no-message
save
menu "Page Transfer"
dialog 32028
check 7 1
press 4
expect no-message
expect file c:\folioset\cfo\2026-12-05\06122026-CTY-03.lyd
close
S
} > "$work/a.txt"
run A "$work/a.txt"
[ "$(queue)" = "1 2 N;2 3 N;" ] || fail "the transfer queue: $(queue)"

# B: "&Import Page" starts the program (its launcher), which imports the row for centre 2.
{ log_in maya; printf 'menu "&Import Page"\ndialog 32002\npress 2\n'; } > "$work/b-import.txt"
run B "$work/b-import.txt"
grep -q '^process "c:\\Folioset\\prjlayoutimportpage.exe"$' "$work/B.out" || { cat "$work/B.out"; fail "the import program was not started"; }
for _ in $(seq 100); do [ "$(queue)" = "1 2 Y;2 3 N;" ] && break; sleep 0.2; done
cat "$work/B/c/folioset/prjlayoutimportpage.out"
[ "$(queue)" = "1 2 Y;2 3 N;" ] || fail "the queue row for centre 2 was not imported: $(queue)"
grep -q 'queue 1: page 3 of City Edition (06122026-CTY-03.lyd, sent by E001) imported: as Page 3 of Metro Edition' \
  "$work/B/c/folioset/logs/2026-12-05/pageimportlog.txt" || fail "the page import log"
maya=$(sql "select employeecode from employee where userid='maya'" 2>/dev/null || true)
[ "$(sql "select editioncode,pageno,sdate,pagename from pageimporttable where editioncode=2")" = \
  "$(printf '2\t3\t2026-12-05\t06122026-MET-03.lyd')" ] || fail "B's import row: $(rows_b)"
# The page record names B's page; every other byte of it is A's.
python3 - "$work/A/c/Layoutpages/2026-12-05/06122026-CTY-03.lyd" "$work/serverB/Layoutpages/2026-12-05/06122026-MET-03.lyd" <<'P' || fail "the page record"
import base64, json, sys
def record(path):
    doc = json.load(open(path, encoding="latin-1"))
    for r in doc["data"]:
        if r["key"] == 0x4c59534c:
            return base64.b64decode(r["bytes"])
a, b = record(sys.argv[1]), record(sys.argv[2])
text = lambda rec, at, size: rec[at:at + size].split(b"\0")[0].decode()
assert (text(b, 0, 5), text(b, 5, 50), text(b, 55, 5), text(b, 185, 20), text(b, 225, 41)) == \
    ("2", "06122026-MET-03.lyd", "3", "2026-12-06", "2026-12-05"), b[:300]
stamped = set(range(0, 60)) | set(range(185, 205)) | set(range(225, 266))
assert len(a) == len(b) == 1494 and all(a[i] == b[i] for i in range(1494) if i not in stamped)
P

# B opens its Metro page 3: the page A made, with its story and ads.
{ log_in maya; open_page 0 2; printf 'expect no-message\ndump boxes\nclose\n'; } > "$work/b-open.txt"
run B "$work/b-open.txt"
grep -q 'document open "c:\\Layoutpages\\2026-12-05\\06122026-MET-03.lyd"' "$work/B.out" || { cat "$work/B.out"; fail "B did not open its page 3"; }
grep -q '8:"BODYTEXT" 40:"CTY-1010" 72:"Hospital wing opens a year early"' "$work/B.out" || fail "the story is not on B's page"
[ "$(grep -c 'tag "AD-DUMMY"$' "$work/B.out")" = 5 ] || fail "the ads are not on B's page"
grep -q 'text "3" data LYSL@1 8:"PAGENUMBOX"' "$work/B.out" || fail "the page number box"

# A second run finds nothing to do and changes nothing.
before="$(files_b) $(rows_b) $(queue)"
import_b --once > "$work/again.out" || { cat "$work/again.out"; fail "second run"; }
grep -q 'page import: nothing waits' "$work/again.out" || fail "second run: $(cat "$work/again.out")"
[ "$before" = "$(files_b) $(rows_b) $(queue)" ] || fail "a second run changed something"
import_b --list | grep -q 'queue 1  2026-12-05  page 3 of City Edition  06122026-CTY-03.lyd  sent by E001  imported' \
  || fail "the list"

# A page held at B is not replaced: B's page maker has Metro page 3 open (the host stops as a crash
# would, so the page stays held) when A sends a later version to North Bureau.
{ log_in maya; open_page 0 2; printf 'expect no-message\ncrash\n'; } > "$work/b-hold.txt"
run B "$work/b-hold.txt"
{ log_in demo; open_page 0 2; cat <<'S'
expect no-message
box text 700 72 760 400
type Late news from the harbour
save
menu "Page Transfer"
dialog 32028
pick 1 "North Bureau"
press 4
expect no-message
close
S
} > "$work/a-again.txt"
run A "$work/a-again.txt"
[ "$(queue)" = "1 2 Y;2 3 N;3 2 N;" ] || fail "the second transfer: $(queue)"
before="$(files_b) $(rows_b)"
cp "$work/serverB/Layoutpages/2026-12-05/06122026-MET-03.lyd" "$work/held-copy.lyd"; held_copy=held-copy.lyd
import_b --once > "$work/held.out" || { cat "$work/held.out"; fail "a held page is no failure"; }
grep -q 'queue 3: .* held here: Page 3 of Metro Edition (s:\\Layoutpages\\2026-12-05\\06122026-MET-03.lyd) is held here (B By user E003): not replaced' \
  "$work/held.out" || fail "held: $(cat "$work/held.out")"
[ "$(queue)" = "1 2 Y;2 3 N;3 2 H;" ] || fail "the held row: $(queue)"
[ "$before" = "$(files_b) $(rows_b)" ] || fail "the held page was written over"
grep -q 'queue 3: .* held here' "$work/B/c/folioset/logs/2026-12-05/pageimportlog.txt" || fail "held: the log"
# Given back, the page is imported at the next run.
sql "update pagerelease set userid='', status1='' where EduOrSupCode=2 and PageNo=3 and pagedate='2026-12-06'"
import_b --once > "$work/freed.out" || { cat "$work/freed.out"; fail "the freed page"; }
[ "$(queue)" = "1 2 Y;2 3 N;3 2 Y;" ] || fail "the freed row: $(queue)"
# The page it replaced (the first import, opened at B since) is kept beside it.
kept=$(sed -n 's/.*the page it replaced is kept as s:\\Layoutpages\\2026-12-05\\\(06122026-MET-03.lyd-100[0-9-]*.lyd\)$/\1/p' "$work/freed.out")
[ -n "$kept" ] && cmp -s "$work/serverB/Layoutpages/2026-12-05/$kept" <(cd "$work" && cat "$held_copy") \
  || fail "the replaced page was not kept: $(cat "$work/freed.out")"
python3 - "$work/serverB/Layoutpages/2026-12-05/06122026-MET-03.lyd" <<'P' || fail "the later version was not imported"
import base64, json, sys
doc = json.load(open(sys.argv[1], encoding="latin-1"))
assert any(b"Late news from the harbour" in base64.b64decode(b["story"]["chars"]) for b in doc["boxes"])
P

# Hostile page files and rows are refused whole: nothing is written at B and no row is added; the
# queue says so and the run ends with status 1.
cfo="$work/A/c/folioset/cfo/2026-12-05"
python3 - "$cfo" <<'P'
import base64, json, os, sys
cfo = sys.argv[1]
def with_record(name, change):
    doc = json.load(open(os.path.join(cfo, "06122026-CTY-03.lyd"), encoding="latin-1"))
    for r in doc["data"]:
        if r["key"] == 0x4c59534c:
            r["bytes"] = base64.b64encode(change(bytearray(base64.b64decode(r["bytes"])))).decode()
    json.dump(doc, open(os.path.join(cfo, name), "w", encoding="latin-1"), ensure_ascii=False)
def date_folder(b):
    b[225:266] = b"..\\..\\WINDOWS".ljust(41, b"\0")
    return b
with_record("escape.lyd", date_folder)
with_record("short.lyd", lambda b: b[:100])
open(os.path.join(cfo, "cut.lyd"), "wb").write(open(os.path.join(cfo, "06122026-CTY-03.lyd"), "rb").read()[:500])
P
ln -s "$(settings B)" "$cfo/link.lyd"
for name in escape.lyd short.lyd cut.lyd link.lyd '..\..\..\WINDOWS\system32\LayoutINI\KqVmrDezu_Flow.ini'; do
  sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
       select max(sno)+1,1,3,'2026-12-05','N','2','$name','N','E001' from cfoautosent"
done
sql "update pagerelease set userid='', status1='' where EduOrSupCode=2 and PageNo=3"
before="$(files_b) $(rows_b)"
status=0; import_b --once > "$work/hostile.out" || status=$?
cat "$work/hostile.out"
[ "$status" = 1 ] || fail "hostile rows: exit status $status"
[ "$(queue)" = "1 2 Y;2 3 N;3 2 Y;4 2 E;5 2 E;6 2 E;7 2 E;8 2 E;" ] || fail "hostile rows: $(queue)"
[ "$before" = "$(files_b) $(rows_b)" ] || fail "a hostile row wrote something"
for reason in "queue 4: .* refused: the page record's date folder \"..\\\\..\\\\WINDOWS\" would lie outside" \
              "queue 5: .* refused: the page record is 100 bytes, not 1494" \
              "queue 6: .* refused: the page file is damaged" \
              "queue 7: .* refused: the page file is a link, not a file" \
              "queue 8: .* refused: the row names \"2026-12-05\\\\..\\\\..\\\\..\\\\WINDOWS.*nothing is read or written"; do
  grep -q "$reason" "$work/B/c/folioset/logs/2026-12-05/pageimportlog.txt" || fail "hostile: no line $reason"
done

# Two runs at once on one queue row: one brings the page in, the other waits at the row and finds it
# done, writing nothing (one more kept copy, not two).
sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
     values (9,1,3,'2026-12-05','N','2','06122026-CTY-03.lyd','N','E001')"
kept_before=$(ls "$work/serverB/Layoutpages/2026-12-05" | grep -c -- '-100')
import_b --once > "$work/race1.out" & first=$!
import_b --once > "$work/race2.out" & second=$!
wait $first && wait $second || { cat "$work/race1.out" "$work/race2.out"; fail "two runs at once"; }
[ "$(cat "$work/race1.out" "$work/race2.out" | grep -c 'queue 9: .* imported: as Page 3 of Metro Edition')" = 1 ] \
  || fail "two runs at once: $(cat "$work/race1.out" "$work/race2.out")"
[ "$(sql "select flag from cfoautosent where sno=9")" = Y ] || fail "two runs at once: the row"
[ "$(ls "$work/serverB/Layoutpages/2026-12-05" | grep -c -- '-100')" = $((kept_before + 1)) ] \
  || fail "two runs at once wrote the page twice"

# Where this centre prints the page under another number (the City edition's page 3 as page 3 of the
# supplement, whose pages are numbered on as 33-36), the page record and the page number box say so.
sed -i 's/^Edition1=2$/Edition1=3/' "$(settings B)"
sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
     values (10,1,3,'2026-12-05','N','2','06122026-CTY-03.lyd','N','E001')"
import_b --once > "$work/supplement.out" || { cat "$work/supplement.out"; fail "the supplement's page"; }
python3 - "$work/serverB/Layoutpages/2026-12-05/06122026-SUP-03.lyd" <<'P' || fail "the supplement's page: $(cat "$work/supplement.out")"
import base64, json, sys
doc = json.load(open(sys.argv[1], encoding="latin-1"))
rec = next(base64.b64decode(r["bytes"]) for r in doc["data"] if r["key"] == 0x4c59534c)
assert rec[0:5].split(b"\0")[0] == b"3" and rec[55:60].split(b"\0")[0] == b"3", rec[:64]
numbers = [base64.b64decode(b["story"]["chars"]) for b in doc["boxes"]
           if any(b"PAGENUMBOX" in base64.b64decode(d["bytes"]) for d in b["data"])]
assert numbers == [b"35"], numbers
P
sed -i 's/^Edition1=3$/Edition1=2/' "$(settings B)"

# The copy mode: a page head office uploaded for the day (its page 4, made at A) comes to B as its
# Metro page 4, which B has not made yet; a second run replaces nothing.
{ log_in demo; open_page 0 3; printf 'expect no-message\nbox text 700 72 760 400\ntype Page four from head office\nsave\nclose\n'; } > "$work/a-four.txt"
run A "$work/a-four.txt"
mkdir -p "$work/B/c/folioset/upload/head"
cp "$work/A/c/Layoutpages/2026-12-05/06122026-CTY-04.lyd" "$work/B/c/folioset/upload/head/"
sql "insert into centerlayoutpages (filepath1, pagename, curdate, centercode)
     values ('c:\folioset\upload\head\06122026-CTY-04.lyd', '06122026-CTY-04.lyd', '2026-12-05 21:00:00', 1)"
# (B opens its pages in auto-import mode now: the copied page gets its auto-import row.)
sed -i 's/^AUTOIMPORT=N/AUTOIMPORT=Y/' "$(settings B)"
import_b copy --once > "$work/copy.out" || { cat "$work/copy.out"; fail "copy"; }
[ "$(sql "select edshortname,centername,flag,pagecode from ppi_details where editioncode=2 and pageno=4 and pagedate='2026-12-06'")" = \
  "$(printf 'MET\tHQ\tY\t1')" ] || fail "page 4's auto-import row"
grep -q 'from Head Office (06122026-CTY-04) imported: as Page 4 of Metro Edition (s:\\Layoutpages\\2026-12-05\\06122026-MET-04.lyd)' \
  "$work/copy.out" || fail "the uploaded page 4 was not copied"
! grep -q 'from North Bureau' "$work/copy.out" || fail "B copied its own centre's upload"
grep -q "(O'HARA-SPECIAL) waiting: c:.*O'Hara-Special.lyd has not arrived" "$work/copy.out" || fail "a missing upload"
[ "$(sql "select pagename from pageimporttable where editioncode=2 and pageno=4 and sdate='2026-12-05'")" = 06122026-MET-04.lyd ] \
  || fail "page 4's import row"
before="$(files_b) $(rows_b)"
import_b copy --once > "$work/copy-again.out" || true
grep -q 'from Head Office (06122026-CTY-04) already here: Page 4 of Metro Edition .* is made here already: nothing replaced' \
  "$work/copy-again.out" || fail "copy again: $(cat "$work/copy-again.out")"
[ "$before" = "$(files_b) $(rows_b)" ] || fail "a second copy changed something"
# A timer's run: --every picks up a page queued after it started, and SIGTERM stops it cleanly
# (status 0, a line saying so, nothing held); "--every" takes only a plain number of seconds.
for bad in 0 5x 99999999999; do
  status=0; timeout 20 "$build/folio-import" --root "$work/B" --every "$bad" > /dev/null 2>&1 || status=$?
  [ "$status" = 2 ] || fail "--every $bad: exit status $status"
done
# (exec: the signal goes to the program itself, not to a shell around it)
(FOLIO_DRIVES="s=$work/serverB,t=$work/A/c/folioset/cfo" exec "$build/folio-import" --root "$work/B" --machine B \
  --every 2 > "$work/every.out" 2>&1) & every=$!
trap 'kill $every 2>/dev/null || true' EXIT  # never left running when a check below fails
for _ in $(seq 150); do grep -q 'page import: nothing waits' "$work/every.out" && break; sleep 0.2; done
grep -q 'page import: nothing waits' "$work/every.out" || { kill $every; fail "--every: no first run: $(cat "$work/every.out")"; }
sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
     values (11,1,3,'2026-12-05','N','2','06122026-CTY-03.lyd','N','E001')"
for _ in $(seq 150); do [ "$(sql "select flag from cfoautosent where sno=11")" = Y ] && break; sleep 0.2; done
[ "$(sql "select flag from cfoautosent where sno=11")" = Y ] || { kill $every; fail "--every: the queued row: $(cat "$work/every.out")"; }
kill -TERM $every
for _ in $(seq 100); do kill -0 $every 2>/dev/null || break; sleep 0.1; done
kill -0 $every 2>/dev/null && { kill -KILL $every; fail "--every did not stop at SIGTERM"; }
status=0; wait $every || status=$?
cat "$work/every.out"
[ "$status" = 0 ] || fail "--every stopped with status $status"
grep -q 'queue 11: .* imported: as Page 3 of Metro Edition' "$work/every.out" || fail "--every: the page"
tail -1 "$work/every.out" | grep -q 'page import: stopped (signal 15)$' || fail "--every: no stop line"
[ -z "$(sql "select coalesce(userid,'') from pagerelease where EduOrSupCode=2 and PageNo=3 and pagedate='2026-12-06'")" ] \
  || fail "--every left the page held"
# Links planted at B: at the page's name in the server folder (to a file the importer can read) and
# at the day folder. The import reads nothing through either (the file behind the first never lands
# on the shared drive), says once that a link is refused, and marks the row refused: the next run
# does not try it again.
day_b="$work/serverB/Layoutpages/2026-12-05"
queue_page() {  # SNO
  sql "insert into cfoautosent (sno,editioncode,pagecode,cfodate,flag,centername,pagename,cfoflag,empcode)
       values ($1,1,3,'2026-12-05','N','2','06122026-CTY-03.lyd','N','E001')"
}
mv "$day_b/06122026-MET-03.lyd" "$work/met-03.lyd"
ln -s "$(settings B)" "$day_b/06122026-MET-03.lyd"
queue_page 12
before=$(ls "$day_b" | sort)
status=0; import_b --once > "$work/link-page.out" || status=$?
[ "$status" = 1 ] || { cat "$work/link-page.out"; fail "a link at the page's name: status $status"; }
grep -q 'queue 12: .* refused: a link stands at s:\\Layoutpages\\2026-12-05\\06122026-MET-03.lyd' "$work/link-page.out" \
  || fail "a link at the page's name: $(cat "$work/link-page.out")"
[ "$(sql "select flag from cfoautosent where sno=12")" = E ] || fail "a link at the page's name: the row is not refused"
[ "$(ls "$day_b" | sort)" = "$before" ] || fail "a link at the page's name: something was written beside it"
! grep -rlq 'DSN=' "$work/serverB" || fail "the file behind the link landed on the server drive"
rm "$day_b/06122026-MET-03.lyd"; mv "$work/met-03.lyd" "$day_b/06122026-MET-03.lyd"

mv "$day_b" "$work/serverB/elsewhere"
ln -s "$work/serverB/elsewhere" "$day_b"
queue_page 13
status=0; import_b --once > "$work/link-day.out" || status=$?
[ "$status" = 1 ] || { cat "$work/link-day.out"; fail "a link at the day folder: status $status"; }
[ "$(grep -c 'queue 13: ' "$work/link-day.out")" = 1 ] \
  && grep -q 'queue 13: .* refused: a link stands at s:\\Layoutpages\\2026-12-05: ' "$work/link-day.out" \
  || fail "a link at the day folder: $(cat "$work/link-day.out")"
[ "$(sql "select flag from cfoautosent where sno=13")" = E ] || fail "a link at the day folder: the row is not refused"
import_b --once > "$work/link-day-again.out" || true
! grep -q 'queue 13: ' "$work/link-day-again.out" || fail "the refused row was tried again: $(cat "$work/link-day-again.out")"
rm "$day_b"; mv "$work/serverB/elsewhere" "$day_b"
echo "import: ok"
