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
  echo "demo: transcript above; workstation files under $out/workstation (the page: c/folioset/page.png)"
  echo "demo: the newsroom database keeps running; stop it with: bash $FOLIO_SHARE/newsroom/db.sh stop $out/db"
  exit 0
fi

echo "demo: log in as demo / demo (or chief / chief, maya / maya); each browser session is a workstation"
echo "demo: the newsroom database keeps running after Ctrl+C; stop it with: bash $FOLIO_SHARE/newsroom/db.sh stop $out/db"
exec "$FOLIO_WEB" --workstation "$out/workstation" --seats-dir "$out/seats" --port "${FOLIO_WEB_PORT:-8080}"
