#!/usr/bin/env bash
# Makes the demo editions' page templates (City-01.lyd ... Metro-08.lyd, Supplement-01.lyd ...
# Supplement-04.lyd) with the layout host:
# a broadsheet page of 13 x 21.5 inches with the page-number placeholder "pp" and the date
# placeholder "dd/mm/yyyy" in the folio line, and a masthead on the front pages.
#   make-templates.sh BUILD_DIR   (writes into this folder)
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
build=${1:?usage: make-templates.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c/templates"
printf '<z54f"Times"B>The Daily Folio' > "$work/c/masthead.txt"
script="$work/make.session"
: > "$script"
for edition in City Metro Supplement; do
  pages="1 2 3 4 5 6 7 8"
  [ "$edition" = Supplement ] && pages="1 2 3 4"
  for page in $pages; do
    name=$(printf '%s-%02d' "$edition" "$page")
    {
      echo "new 936 1548"
      # Folio line: page number left, date right, edition in the middle.
      echo "box text 40 36 56 96"
      echo "type pp"
      echo "box text 40 380 56 556"
      echo "type $edition Edition"
      echo "box text 40 760 56 900"
      echo "type dd/mm/yyyy"
      echo "box line 60 36 60 900"
      if [ "$page" = 1 ]; then
        echo "box text 66 36 130 900"
        echo "import-text c:\\masthead.txt"
      fi
      echo "save c:\\templates\\$name.lyd"
      echo "close"
    } >> "$script"
  done
done
"$build/layouthost" --root "$work" run "$script" > /dev/null
cp "$work"/c/templates/*.lyd "$here/"
echo "templates written to $here"
