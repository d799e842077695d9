#!/usr/bin/env bash
# Stories dropped at the corners and edges of the demo's City pages, on the folio line, next to the
# masthead and over stories already there, on a newsroom database of its own: every box a flow made
# lies inside the margins (0.5 in, 0.75 in at the top, on a 13 x 21.5 in page), starts on one of the
# page's 8 columns (the crosser stands inside its body, against the body's right edge), and covers
# neither another story's boxes nor the page's fixed elements.
#   story_placement.sh BUILD_DIR TEST_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/help.sh" "$@"
set -euo pipefail
build=$1; here=$2
src="$(cd "$here/../../.." && pwd)"
work="$build/stories-placement"
rm -rf "$work"; mkdir -p "$work"
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_story_placement

flag() { sql "select flow from storypageassignmentdetails where storycode='$1' and edsupcode=1 and pageno=$2"; }
root="$work/ws"
new_workstation "$root"
mkdir -p "$root/c/folioset/photos/processed"
"$build/demo_photos" "$root/c/folioset/photos/processed"

# The drops: page row, story (palette row text or index), x, y; one page after the other.
drops=$(cat <<'T'
0|"Port expansion cleared as container trade doubles"|930|62
0|"Market hall reopens"|40|140
0|"Rovers clinch title with late winner"|700|1250
0|"Night ferry back on the island run"|40|1300
1|"Marathon closes city centre roads on Sunday"|480|80
1|1|600|40
1|2|930|1540
1|3|5|1545
2|"Hospital wing opens a year early"|5|70
T
)
for page in 0 1 2; do
  {
    cat <<S
dialog 30000
set 10 demo
set 20 demo
press 1
menu "Open &Page"
dialog 26000
pick 4 0
pick 6 $page
press 1
dialog 32000
S
    while IFS='|' read -r p story x y; do
      [ "$p" = "$page" ] && printf 'pick 11 %s\nclick %s %s\n' "$story" "$x" "$y"
    done <<< "$drops"
    echo "dump boxes"
  } > "$work/page$page.session"
  "$build/layouthost" --plugin "$build/libfolioset.so" --root "$root" --machine WS run "$work/page$page.session" \
    > "$work/page$page.txt" 2>&1 || { cat "$work/page$page.txt"; fail "layouthost on page row $page"; }
  cat "$work/page$page.txt"
  flown=$(grep -c '^box [0-9]* text .* 8:"BODYTEXT" 40:"' "$work/page$page.txt" || true)
  [ "$flown" = "$(grep -c "^$page|" <<< "$drops")" ] || fail "page row $page: every drop flowed ($flown bodies)"
  awk -v page="$page" '
    function near(a, b) { return a - b < 0.5 && b - a < 0.5 }
    /^box [0-9]+ [a-z]+ \[/ && !/ group \[/ {
      b = $0; sub(/^[^[]*\[/, "", b); sub(/\].*/, "", b); split(b, r, ",")
      code = ""; if (match($0, / 40:"[^"]*"/)) code = substr($0, RSTART + 5, RLENGTH - 6)
      name = ""; if (match($0, / tag "[^"]*"/)) name = substr($0, RSTART + 6, RLENGTH - 7)
      n++; T[n] = r[1]; L[n] = r[2]; B[n] = r[3]; R[n] = r[4]; C[n] = code; N[n] = name
      if (B[n] == T[n]) B[n] += 1  # a rule stands in the way too
      if (code == "") next
      if (r[1] < 54 - 0.5 || r[2] < 36 - 0.5 || r[3] > 1512 + 0.5 || r[4] > 900 + 0.5)
        { print "page row " page ": outside the margins: " $0; bad = 1 }
      if (name ~ /^Slug1/) next
      on = 0; for (k = 0; k < 8; k++) if (near(r[2], 36 + k * (864 - 7 * 10.152) / 8 + k * 10.152)) on = 1
      if (!on) { print "page row " page ": not on a column: " $0; bad = 1 }
    }
    END {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) {
        if (C[i] == C[j]) continue  # boxes of one story, or two fixed elements
        if (L[i] < R[j] && R[i] > L[j] && T[i] < B[j] && B[i] > T[j])
          { print "page row " page ": " (C[i] == "" ? "fixed element" : C[i]) " [" T[i] "," L[i] "," B[i] "," R[i] "] overlaps " (C[j] == "" ? "fixed element" : C[j]) " [" T[j] "," L[j] "," B[j] "," R[j] "]"; bad = 1 }
      }
      exit bad
    }' "$work/page$page.txt" || fail "page row $page: boxes outside the margins, off the grid or overlapping"
done

# A story that fits nowhere (City page 8 given a live area half an inch tall) is refused with the
# room it needs: nothing of it stays on the page and it goes back to the palette unflown.
sql "update layoutpagedummy set topmargin=20.5 where editioncode=1 and pageno=8"
{ sed -n '1,7p' "$work/page0.session"; cat <<'S'
pick 6 7
press 1
dialog 32000
pick 11 0
click 300 400
dump boxes
S
} > "$work/full.session"
"$build/layouthost" --plugin "$build/libfolioset.so" --root "$root" --machine WS run "$work/full.session" \
  > "$work/full.txt" 2>&1 || { cat "$work/full.txt"; fail "layouthost on page 8"; }
cat "$work/full.txt"
grep -q '^message "Error" "Story CTY-1009 cannot be flowed here: it needs 99.1 x [0-9.]* pt, and no free place inside the page.s margins (864.0 x 36.0 pt) is that large."' \
  "$work/full.txt" || fail "the refusal names the room the story needs"
if grep -q '40:"CTY-1009"' "$work/full.txt"; then fail "a box of the refused story stayed"; fi
[ "$(flag CTY-1009 8)" = N ] || fail "the refused story is unflown again"

# A workstation whose "Column Width" is not the page's: the page maker is told when the page opens,
# with both grids named.
root2="$work/ws-wide"
new_workstation "$root2"
sed -i 's/^Column Width=.*/Column Width=1.673/' "$root2/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
{ sed -n '1,10p' "$work/page0.session"; cat <<'S'
expect message "Column Width" "This page's columns are 1.3766 in wide with a gutter of 0.141 in; this workstation's settings give \"Column Width\" 1.673 in and \"Gutter Width\" 0.141 in. Change Column makes its widths from the settings, so they will not match this page's columns."
S
} > "$work/wide.session"
"$build/layouthost" --plugin "$build/libfolioset.so" --root "$root2" --machine WS2 run "$work/wide.session" \
  > "$work/wide.txt" 2>&1 || { cat "$work/wide.txt"; fail "the page open did not tell the grids apart"; }
[ "$(grep -c '^message "Column Width"' "$work/wide.txt")" = 1 ] || fail "told once"
echo "stories placed inside the margins, on the grid, over nothing; a wider settings grid told at the open"
