#!/bin/bash
# The files layouthost lays out on a fresh workstation (the settings file, the companions' launchers)
# are written whole and never through a link planted beside them or at their names: the file a
# link points at keeps its text, and each launcher is a program file of its own.
# Usage: workstation_links.sh BUILD_DIR SCRATCH_DIR
set -u
build=$1
root=$2/root
rm -rf "$2"
mkdir -p "$root/c/WINDOWS/system32/LayoutINI" "$root/c/folioset/foliosetR2" "$root/c/Folioset"
victim=$2/victim.txt
printf 'keep me' > "$victim"
fail() { echo "FAILED: $*"; exit 1; }
# Where earlier versions wrote their temporaries, and the launchers' own names.
for name in c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini.new c/folioset/foliosetR2/pageimages.exe.new \
            c/folioset/foliosetR2/prjlayoutimportpage.exe.new c/Folioset/layoutcopypage.exe.new \
            c/Folioset/prjlayoutimportpage.exe; do
  ln -s "$victim" "$root/$name"
done
: > "$2/empty.script"
"$build/layouthost" --root "$root" run "$2/empty.script" > "$2/out" 2>&1 || { cat "$2/out"; fail "layouthost did not run"; }
[ "$(cat "$victim")" = "keep me" ] || fail "written through a link: $(cat "$victim")"
grep -q '^\[Database Connection\]' "$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini" ||
  fail "no settings file"
for launcher in c/folioset/foliosetR2/pageimages.exe c/folioset/foliosetR2/prjlayoutimportpage.exe \
                c/Folioset/layoutcopypage.exe; do
  [ -f "$root/$launcher" ] && [ ! -L "$root/$launcher" ] && [ -x "$root/$launcher" ] ||
    fail "$launcher is not a program file of its own"
  head -2 "$root/$launcher" | grep -q 'FolioSet companion launcher' || fail "$launcher is no launcher"
done
# A link at a launcher's own name, to a file that is no launcher, is left as it is.
[ -L "$root/c/Folioset/prjlayoutimportpage.exe" ] || fail "the link at a launcher's name was replaced"
echo "ok"
