#!/usr/bin/env bash
# The main job: sets everything up, starts the private newsroom database with its demo data, and
# starts the browser workstation (folio-web) on it; open the address it prints. Ctrl+C saves the
# seats' pages and stops it.
# Installed from the packages it is `folioset-demo`, runs the installed programs and keeps its files
# in ~/folioset-demo; FOLIO_DEMO_DIR names another folder (in a checkout: out/demo).
#   bash scripts/demo.sh              the browser workstation
#   bash scripts/demo.sh --scripted   the demo session script in the layout host instead
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/locations.sh"
cd "$FOLIO_SHARE"
mode="${1:-web}"
case "$mode" in web | --scripted) ;; *) echo "usage: bash scripts/demo.sh [--scripted]" >&2; exit 2 ;; esac
if [ "$FOLIO_INSTALLED" = 1 ]; then
  out="${FOLIO_DEMO_DIR:-${HOME:?}/folioset-demo}"
else
  bash scripts/setup.sh
  out="${FOLIO_DEMO_DIR:-$PWD/out/demo}"
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -rf "$out/workstation" "$out/server" "$out/seats"
# A fresh newsroom each run: the demo flows the day's stories, which a second run would find flown.
bash newsroom/db.sh stop "$out/db" >/dev/null 2>&1 || true
rm -rf "$out/db"
bash newsroom/db.sh start "$out/db" --demo
eval "$(bash newsroom/db.sh env "$out/db")"
bash scripts/workstation.sh "$out/workstation"
# The page server's drive S: is a folder beside the workstations (unless the settings name the shared
# folders: FOLIO_DRIVES); every seat shares it.
mkdir -p "$out/server"
export FOLIO_DRIVES="${FOLIO_DRIVES:-s=$out/server}"

if [ "$mode" = --scripted ]; then
  "$FOLIO_LAYOUTHOST" --plugin "$FOLIO_PLUGIN" --root "$out/workstation" --machine DEMO-PC \
    run scripts/demo-session.txt
  # The second centre, North Bureau (centre 2, its own server drive), reads head office's transfer
  # folder as its drive t: and prints the City edition's pages as its Metro edition's: the page import
  # program, started from "&Import Page", brings the transferred City page 3 in, and it opens there.
  north="$out/north"
  rm -rf "$north" "$out/server-north"; mkdir -p "$out/server-north" "$north/c/WINDOWS/system32/LayoutINI"
  bash scripts/workstation.sh "$north"
  sed -e '/^\[Database Connection\]/a CENTERCODE=2' -e 's/^cfopath=.*/cfopath=t:\\/' "$FOLIO_WORKSTATION_DEFAULTS" \
    > "$north/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
  printf '\n[PAGE IMPORT]\nEdition1=2\n' >> "$north/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
  north_run() {
    FOLIO_DRIVES="s=$out/server-north,t=$out/workstation/c/folioset/cfo" "$FOLIO_LAYOUTHOST" \
      --plugin "$FOLIO_PLUGIN" --root "$north" --machine NORTH-PC run "$1"
  }
  north_run scripts/demo-north-import.txt
  for _ in $(seq 150); do grep -q '^[0-9: -]*page import: ' "$north/c/folioset/prjlayoutimportpage.out" 2>/dev/null && break; sleep 0.2; done
  cat "$north/c/folioset/prjlayoutimportpage.out"
  north_run scripts/demo-north-open.txt
  echo "demo: transcript above; workstation files under $out/workstation (the page: c/folioset/page.png)"
  echo "demo: North Bureau's workstation under $north (the imported page 3: c/folioset/page3.png)"
  echo "demo: the newsroom database keeps running; stop it with: bash $FOLIO_SHARE/newsroom/db.sh stop $out/db"
  exit 0
fi

echo "demo: log in as demo / demo (or chief / chief, maya / maya); each browser session is a workstation"
echo "demo: the newsroom database keeps running after Ctrl+C; stop it with: bash $FOLIO_SHARE/newsroom/db.sh stop $out/db"
exec "$FOLIO_WEB" --workstation "$out/workstation" --seats-dir "$out/seats" --port "${FOLIO_WEB_PORT:-8080}"
