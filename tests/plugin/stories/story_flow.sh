#!/usr/bin/env bash
# Story flow end to end on a newsroom database of its own (pinned clock: work day 2026-12-05): the
# palette of City page 1, flows at a point with headlines, slug and crosser head, pictures and
# captions (those over the story standing over its headline), the refusal of a story flown already
# and of a similar story, a story without its storyinfo row, a damaged story file, a missing
# picture, locate mode, and the dummy of "&Flow Dummy".
#   story_flow.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/stories-flow"
rm -rf "$work"; mkdir -p "$work"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_story_flow

root="$work/ws"
new_workstation "$root" "" "[STORY SETTINGS]" "Date Line=Yes" "Byline Special Char=No"
mkdir -p "$root/c/folioset/photos/processed"
"$build/demo_photos" "$root/c/folioset/photos/processed"
run() {  # SCRIPT: runs layouthost, prints and keeps the transcript
  "$build/layouthost" --plugin "$build/libfolioset.so" --root "$root" --machine WS run "$1" > "$work/out.txt" 2>&1 \
    || { cat "$work/out.txt"; fail "layouthost"; }
  cat "$work/out.txt"
}
open_page() {  # PAGE ROW
  cat <<S
dialog 30000
set 10 demo
set 20 demo
press 1
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 $1
press 1
dialog 32000
S
}
bounds() {  # PATTERN: top,left,bottom,right of the first dumped box whose line matches
  grep -m1 "^box [0-9]* .*$1" "$out" | sed 's/^box [0-9]* [a-z]* \[\([^]]*\)\].*/\1/'
}
above() {  # UPPER LOWER: the upper box ends where the lower one starts or higher
  awk -F, -v u="$(bounds "$1")" -v l="$(bounds "$2")" \
    'BEGIN { split(u, a, ","); split(l, b, ","); exit !(u != "" && l != "" && a[3] <= b[1] + 0.001) }'
}
flag() { sql "select flow from storypageassignmentdetails where storycode='$1' and edsupcode=1 and pageno=$2"; }

# City page 1: the palette, then three flows at a point and one repeated.
{ open_page 0; cat <<'S'
dump dialog
expect transcript "row 0 \"20010 open\x09\x094*3*65\x0920009 picture\x09Harbour bridge reopens after two-year refit\""
pick 11 "Port expansion cleared as container trade doubles"
click 36 140
expect no-message
pick 11 "Harbour bridge reopens after two-year refit"
click 36 900
expect no-message
pick 11 "Rovers clinch title with late winner"
click 600 600
pick 11 "Market hall reopens"
click 700 300
idle 1
dump dialog
expect transcript "\x09Port expansion cleared as container trade doubles\""
# The same story again: refused without a word, nothing made.
pick 11 "Port expansion cleared as container trade doubles"
click 300 1200
expect no-message
# Transfer: the typed page is checked; the database function answers for the rest.
set 99 x
press 98
expect message "Transfer" "Please enter a valid page no."
set 99 1
press 98
expect message "Transfer" "You are on same page."
set 99 3
press 98
expect transcript "message \"Transfer\" \"Transfer refused"
# The 500th tick rebuilds the list and saves the page.
idle 499
expect transcript "06122026-CTY-01.lyd"
idle 1
expect transcript "document save \"c:\\Layoutpages\\2026-12-05\\06122026-CTY-01.lyd\""
dump boxes
S
} > "$work/page1.txt"
run "$work/page1.txt"
out="$work/out.txt"
for element in BODYTEXT Headline1 Headline2 Slug1 Slug1Head; do
  [ "$(grep -c "8:\"$element\" 40:\"CTY-1004\"" "$out")" = 1 ] || fail "one $element box of CTY-1004"
done
grep -q '8:"CAPTION" 40:"CTY-1001"' "$out" || fail "the bridge picture's caption"
# Each body is fitted once its crosser stands in its columns: no story loses its last lines.
if grep '8:"BODYTEXT"' "$out" | grep -q ' overflow '; then fail "a flowed body overflows"; fi
grep -q '^box [0-9]* picture .*c:\\folioset\\photos\\processed\\bridge.jpg' "$out" \
  || grep -q 'picture.*bridge.jpg' "$out" || fail "the bridge picture"
grep -q '8:"CAPTION" 40:"CTY-1005"' "$out" || fail "the stadium caption"
[ "$(grep -c '^box [0-9]* group' "$out")" -ge 3 ] || fail "each story is grouped"
grep -q 'row [0-9] "20006 flown\\x091\\x09[^"]*Port expansion' "$out" || fail "the palette shows the lead flown"
for code in CTY-1004 CTY-1001 CTY-1005; do [ "$(flag $code 1)" = Y ] || fail "$code flag"; done
[ "$(flag CTY-1002 1)" = N ] || fail "CTY-1002 untouched"
# A picture over the story ("TOP") stands over its headline, its caption between them.
above 'picture .*market.jpg' '8:"CAPTION" 40:"CTY-1006"' || fail "the market picture over its caption"
above '8:"CAPTION" 40:"CTY-1006"' '8:"Headline1" 40:"CTY-1006"' || fail "the market caption over the headline"
# The lead's headline box is the headline table's height for its one line in 12 points
# (12 + 1 × (0.84 × 12 + 8) = 30.08: the house's room under a head, no more), its deck stands
# 1 point under it and the body 1 point under the deck.
awk -v h="$(bounds '8:"Headline1" 40:"CTY-1004"')" -v s="$(bounds '8:"Headline2" 40:"CTY-1004"')" \
  -v b="$(bounds '8:"BODYTEXT" 40:"CTY-1004"')" 'function near(x, y) { return x - y < 0.001 && y - x < 0.001 }
    BEGIN { split(h, a, ","); split(s, c, ","); split(b, d, ",");
    exit !(h != "" && s != "" && b != "" && near(a[3] - a[1], 30.08) && near(c[1], a[3] + 1) &&
           near(d[1], c[3] + 1)) }' || fail "the lead's headline, deck and body stacked at the house's distances"

# City page 2: the similar story of the harbour story is refused; a story without storyinfo flows
# in two columns; the damaged file and the missing picture are reported; locate mode finds a body.
{ open_page 1; cat <<'S'
dump dialog
pick 11 "Harbour bridge to reopen soon"
click 36 140
expect message "Similar Story Flown." "Similar Story of this Story is ALREADY FLOWN"
pick 11 "Ferry timetable changes next week"
click 36 140
pick 11 "Marathon closes city centre roads on Sunday"
click 800 70
pick 11 "Water rates to rise by 4.5 per cent"
click 400 140
expect message "Error" "Picture File is Missing"
pick 11 1
click 36 700
# The damaged file: its format section stands at the very start and is not found, so there is no
# column width to make the body with.
expect transcript "row 6 \"20010 open\x09\x090*0\x09\x09\" note \"CTY-1013: no %Storyformat section; control characters in its headline\""
pick 11 6
click 36 1300
expect message "Create News" "Unable To Flow Story. Try Again"
check 6 1
pick 11 "Ferry timetable changes next week"
expect no-message
check 6 0
# The whole story into one body box that holds another story: asked, the old one released; each
# element is followed by a line break (the story has no second headline and no slug).
box text 1300 600 1450 850
tag BODYTEXT OLD-1
pick 11 "Library extends hours"
answer Yes
click 700 1350
expect message "FolioSet Ver(2.0)" "Selected Box Already Contains a Story. Do You Want To Flow New Story in to it and Unlock The Old Story?"
dump boxes
menu "&Flow Dummy"
dialog 31000
press 1
expect message "Story Columns" "Please Specify Columns For Story"
pick 10 2
check 17 1
press 1
expect message "Story Columns" "Please Select Atleast one of the Headline/Story/SubHead/IntroBox."
check 14 1
check 18 1
press 1
expect message "News Dummy" "The Option Which You Have Taken is Not Allowed."
check 18 0
check 17 0
check 13 1
check 11 1
press 1
expect file c:\folioset\foliosetR2\myTest.sty
click 600 1100
dump boxes
S
} > "$work/page2.txt"
run "$work/page2.txt"
[ "$(flag CTY-0990 2)" = N ] || fail "the similar story stays unflown"
[ "$(flag CTY-1013 2)" = N ] || fail "the damaged story stays unflown"
[ "$(flag CTY-1012 2)" = Y ] || fail "the story without storyinfo is flown"
[ "$(flag CTY-1007 2)" = Y ] || fail "the story flown into one box"
grep -q 'text "Library extends hours\\r\\r\\rThe central library' "$out" || fail "headline and body in the one box"
[ "$(flag CTY-1008 2)" = Y ] || fail "the story with a missing picture is flown"
# A picture placed "CAPTION" has no caption box and also stands over the headline.
above 'picture .*market.jpg' '8:"Headline1" 40:"CTY-1011"' || fail "the marathon picture over its headline"
# Flowed near the page's top right corner, the marathon story (two columns from x 800) and its
# picture moved down and left together until all of them stand inside the margins, on the last two
# columns, the picture under the folio line (its page number and date end at 56).
[ "$(bounds 'picture .*market.jpg')" = "66.152,691.614,150.668,790.728" ] || fail "the marathon picture on the page"
[ "$(bounds '8:"BODYTEXT" 40:"CTY-1011"' | cut -d, -f4)" = 899.996 ] || fail "the marathon body ends on the right margin"
grep -q '8:"BODYTEXT" 40:"CTY-1012"' "$out" || fail "body of CTY-1012"
tail -5 "$out" | grep -q 'text "\\xB7\\xF0\\xA4\\xB7\\xEA\\xA4" data LYSL@1 8:"BODYTEXT" tag' || fail "the dummy's body"
# Back on City page 1, a story's group deleted with the item tool: its row is 'N' again; the
# other stories stay flown.
{ open_page 0; cat <<'S'
tool 0
select-group BODYTEXT CTY-1005
key Delete
expect no-message
S
} > "$work/delete.txt"
run "$work/delete.txt"
[ "$(flag CTY-1005 1)" = N ] || fail "the deleted story is released"
[ "$(flag CTY-1004 1)" = Y ] || fail "the other stories stay flown"
# A story listed without any story file: its row's note names it.
sql "delete from storyinfo2 where storycode='CTY-1013'"
{ open_page 1; echo 'dump dialog'; } > "$work/nofile.txt"
run "$work/nofile.txt"
grep -q 'row [0-9]* "20010 open\\x09\\x090\*0[^"]*" note "CTY-1013: no story file"' "$out" \
  || fail "the row of a story without its file"
echo "story flow: ok"
