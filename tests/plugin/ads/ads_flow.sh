#!/usr/bin/env bash
# The ad flow on the demo newsroom with a pinned clock (work day 2026-12-05, issue 2026-12-06):
# the front page's plan flows from the menu, a deleted ad comes back at once, the flow is
# stamped in pagerelease; two placeholders made in the Ad Dummy dialog are saved as page 3's plan,
# which flows at once when page 3 is picked by double-click, into the same boxes.
#   ads_flow.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/ads-flow"
rm -rf "$work"; mkdir -p "$work"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_ads_flow

root="$work/root"
new_workstation "$root" "" "[AD DUMMY SETTINGS]" 'Reference File Location=c:\folioset\addummy' \
  'Image Path=c:\folioset\ads'
bash "$src/newsroom/ads/install-ads.sh" "$root" 2026-12-05 2026-12-06 "$build/newsroom/ads/pictures"

cat > "$work/session.txt" <<'S'
dialog 30000
set 10 demo
set 20 demo
press 1
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 0
press 1
menu "&Flow Ad Dummy"
expect no-message
echo FLOWED
dump boxes
export png c:\folioset\ads-page1.png
# The strip across the foot is deleted: the host's box check after the delete brings it back, and
# going idle changes nothing more.
click 400 1450
key Delete
echo DELETED
dump boxes
idle 1
echo REFRESHED
dump boxes
# Two placeholders: three columns by 50 mm with a top rule, 60 by 40 mm.
menu "&Create Ad Dummy"
dialog 31200
set 4 3
press 1
expect message "Message" "Please Enter The Dummy Height"
expect dialog 31200
set 3 5O
press 1
expect message "Message" "Please Enter The Dummy Height"
# A size beyond the page is refused, in millimetres or in columns; the dialog stays.
set 3 99999
press 1
expect message "Message" "The Dummy Height (99999 mm) is more than the page's height (546.1 mm)."
expect dialog 31200
set 3 50
set 4 40
press 1
expect message "Message" "The Dummy Width (40 columns) is more than the page's width (330.2 mm)."
expect dialog 31200
set 4 3
set 6 "Harbour Bank"
check 7 1
press 1
expect no-message
menu "&Create Ad Dummy"
set 4 60
check 5 1
set 3 40
set 6 "Corner Cafe"
press 1
echo PLACED
dump boxes
menu "&Save Ad Dummy"
dialog 31300
pick 3 0
pick 4 2
press 1
expect no-message
expect file "c:\folioset\addummy\2026-12-05City Edition-3.txt"
menu "Open &Page"
dialog 26000
pick 4 0
dpick 6 2
echo PAGE3
dump boxes
export png c:\folioset\ads-page3.png
# "Update Add" flows the page's plan right after the open.
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 1
check 19 1
press 1
dump boxes
expect transcript "picture \"c:\folioset\ads\HalfPage-Motors.tif\""
# A page without a plan, and a plan with a damaged record: the others flow.
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 3
press 1
menu "&Flow Ad Dummy"
expect message "c:\folioset\addummy\06122026-CTY-04.txt" "No Ads To Flow."
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 4
press 1
menu "&Flow Ad Dummy"
expect transcript "Ad 2 of page 5 is not flown: field 3 (height)"
echo PAGE5
dump boxes
S
"$build/layouthost" --plugin "$build/libfolioset.so" --root "$root" --machine ADS run "$work/session.txt" \
  > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; fail "layouthost"; }
cat "$work/out.txt"

# The ad boxes of one dump (between two echo marks): "bounds picture" per ad, in page order.
ads() { sed -n "/^$1\$/,/^$2\$/p" "$work/out.txt" | grep '290:"AD-DUMMY"' | grep -v '^box [0-9]* text' \
          | sed -E 's/^box [0-9]+ picture (\[[^]]*\]).*/\1/' ; }
flowed=$(ads FLOWED DELETED)
[ "$(wc -l <<< "$flowed")" = 2 ] || fail "page 1 has $(wc -l <<< "$flowed") ads: $flowed"
grep -q '\[1392,36,1512,900\]' <<< "$flowed" || fail "the strip is not across the foot"
grep -q 'picture "c:\\folioset\\ads\\Strip-Furniture.tif"' "$work/out.txt" || fail "the strip has no picture"
grep -q '^box [0-9]* deleted$' "$work/out.txt" || fail "the strip was not deleted"
[ "$(ads DELETED REFRESHED | sort)" = "$(sort <<< "$flowed")" ] || fail "the strip did not come back alone"
[ "$(ads REFRESHED PLACED | sort)" = "$(sort <<< "$flowed")" ] || fail "going idle changed the ads"
[ "$(sql "select FlowAdDummyTime is not null from pagerelease where EduOrSupCode=1 and PageNo=1")" = 1 ] \
  || fail "the flow is not stamped: $(sql 'select * from pagerelease')"
[ "$(sql "select count(*) from AdDummyInfo where EditionCode=1 and PageNo=3 and AdUser='E001'")" = 1 ] \
  || fail "the save is not recorded"
saved=$(ads PLACED PAGE3 | sort)
[ "$(wc -l <<< "$saved")" = 4 ] || fail "page 1 should hold 4 ad pictures: $saved"
[ "$(ads PAGE3 'dialog open 26000.*' | sort)" = "$saved" ] || fail "page 3 does not show the saved plan"
[ "$(ads PAGE5 zzz | wc -l)" = 2 ] || fail "page 5 should show its two sound ads"
[ -s "$root/c/folioset/ads-page3.png" ] || fail "no picture of page 3"
echo "ads flow scenario: ok"
