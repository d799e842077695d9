#!/usr/bin/env bash
# The main job: sets everything up, starts the private newsroom database with its demo data, and
# runs the demo session in the layout host on a fresh workstation under out/demo/.
#   bash scripts/demo.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
out="$PWD/out/demo"
rm -rf "$out/workstation" "$out/server"
mkdir -p "$out/workstation/c/folioset/templates"
cp newsroom/templates/*.lyd "$out/workstation/c/folioset/templates/"
python3 newsroom/templates/house-styles.py "$out"/workstation/c/folioset/templates/*.lyd
mkdir -p "$out/workstation/c/folioset/photos/processed"
./build/demo_photos "$out/workstation/c/folioset/photos/processed"
cp tests/sessions/files/harbour.png "$out/workstation/c/folioset/"
if [ -x newsroom/db.sh ] || [ -f newsroom/db.sh ]; then
  # A fresh newsroom each run: the demo flows the day's stories, which a second run would find flown.
  bash newsroom/db.sh stop "$out/db" >/dev/null 2>&1 || true
  rm -rf "$out/db"
  bash newsroom/db.sh start "$out/db" --demo
  eval "$(bash newsroom/db.sh env "$out/db")"
  # The ad department's plans and pictures for the paper day of the server's clock.
  read -r workdate issuedate < <($FOLIO_MARIADB -N -e "use newsroom; select if(hour(now())<4, \
    curdate() - interval 1 day, curdate()), if(hour(now())<4, curdate(), curdate() + interval 1 day)")
  bash newsroom/ads/install-ads.sh "$out/workstation" "$workdate" "$issuedate" build/newsroom/ads/pictures
fi
# The page server's drive S: is a folder beside the workstation; the output share
# \\server\folioset (collected pages, EPS) is there as a network share would be.
mkdir -p "$out/server" "$out/workstation/unc/server/folioset"
FOLIO_DRIVES="s=$out/server" ./build/layouthost --plugin build/libfolioset.so --root "$out/workstation" --machine DEMO-PC \
  run scripts/demo-session.txt
echo "demo: transcript above; workstation files under $out/workstation (the page: c/folioset/page.png)"
echo "demo: the newsroom database keeps running; stop it with: bash newsroom/db.sh stop $out/db"
