#!/usr/bin/env bash
# Lays out a demo workstation under ROOT: the page templates with their house styles, the photographs,
# the output share, and (when the newsroom database's environment is set) the ad plans and pictures of
# the paper day of the server's clock. The workstation logs in with the account of the newsroom's
# settings (FOLIO_DB_USER, FOLIO_DB_PASSWORD from `db.sh env`): its settings file gets that UID and
# PWD where the account is not the defaults' folio/folio. Used by scripts/demo.sh and the browser
# workstation's tests.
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
# The driver takes the UID and PWD the plug-in passes before the data source's own; the plug-in reads
# them into 19 characters.
settings="$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
if [ ! -e "$settings" ] && [ "${FOLIO_DB_USER:-folio}/${FOLIO_DB_PASSWORD:-folio}" != folio/folio ]; then
  [ "${#FOLIO_DB_USER}" -le 18 ] && [ "${#FOLIO_DB_PASSWORD}" -le 18 ] \
    || { echo "workstation.sh: a workstation's UID and PWD hold 18 characters at most" >&2; exit 1; }
  mkdir -p "$(dirname "$settings")"
  awk 'BEGIN { u = ENVIRON["FOLIO_DB_USER"]; p = ENVIRON["FOLIO_DB_PASSWORD"] }
       /^UID=/ { print "UID=" u; next } /^PWD=/ { print "PWD=" p; next } { print }' \
    "$FOLIO_WORKSTATION_DEFAULTS" > "$settings"
fi
if [ -n "${FOLIO_MARIADB:-}" ]; then
  read -r workdate issuedate < <($FOLIO_MARIADB -N -e "use newsroom; select if(hour(now())<4, \
    curdate() - interval 1 day, curdate()), if(hour(now())<4, curdate(), curdate() + interval 1 day)")
  bash newsroom/ads/install-ads.sh "$root" "$workdate" "$issuedate" "$FOLIO_AD_PICTURES"
fi
