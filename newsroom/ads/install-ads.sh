#!/usr/bin/env bash
# Puts the demo ad department's work on a workstation: the ad pictures into c:\folioset\ads and the
# day's ad plans into c:\folioset\addummy, under both names a plan goes by: the page file's name
# (ddmmyyyy-CTY-01.txt, read by "Flow Ad Dummy") and the saved plan's (work date + edition name +
# "-" + page, read when a page is picked by double-click).
#   install-ads.sh ROOT WORK_DATE ISSUE_DATE PICTURES_DIR     (dates yyyy-mm-dd)
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
root=$1; work=$2; issue=$3; pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
ddmmyyyy="${issue:8:2}${issue:5:2}${issue:0:4}"
mkdir -p "$root/c/folioset/ads" "$root/c/folioset/addummy"
cp "$pictures"/* "$root/c/folioset/ads/"
for plan in "$here"/plans/*.txt; do
  base=$(basename "$plan" .txt)          # City-01
  edition=${base%-*}; page=${base#*-}    # City, 01
  case $edition in City) short=CTY ;; Metro) short=MET ;; esac
  cp "$plan" "$root/c/folioset/addummy/$ddmmyyyy-$short-$page.txt"
  cp "$plan" "$root/c/folioset/addummy/$work$edition Edition-$((10#$page)).txt"
done
