#!/usr/bin/env bash
# Lays out a demo workstation under ROOT: the page templates with their house styles, the photographs,
# the output share, and (when the newsroom database's environment is set) the ad plans and pictures of
# the paper day of the server's clock. Used by scripts/demo.sh and the browser workstation's tests.
#   bash scripts/workstation.sh ROOT
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/locations.sh"
root="$(realpath -m -- "$1")"
cd "$FOLIO_SHARE"
mkdir -p "$root/c/folioset/templates" "$root/c/folioset/photos/processed" "$root/unc/server/folioset"
cp newsroom/templates/*.lyd "$root/c/folioset/templates/"
python3 newsroom/templates/house-styles.py "$root"/c/folioset/templates/*.lyd
"$FOLIO_DEMO_PHOTOS" "$root/c/folioset/photos/processed"
cp "$FOLIO_HARBOUR" "$root/c/folioset/"
if [ -n "${FOLIO_MARIADB:-}" ]; then
  read -r workdate issuedate < <($FOLIO_MARIADB -N -e "use newsroom; select if(hour(now())<4, \
    curdate() - interval 1 day, curdate()), if(hour(now())<4, curdate(), curdate() + interval 1 day)")
  bash newsroom/ads/install-ads.sh "$root" "$workdate" "$issuedate" "$FOLIO_AD_PICTURES"
fi
