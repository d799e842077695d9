# Where the demo's scripts find the programs and the newsroom's files: in a checkout, the source tree
# and its build/ (scripts/ beside CMakeLists.txt); installed from the packages, PREFIX/bin,
# PREFIX/lib/folioset and PREFIX/share/folioset (scripts/ there), wherever PREFIX lies. Sourced by
# demo.sh and workstation.sh; FOLIO_SHARE holds newsroom/ and scripts/.
#   . "$(dirname "${BASH_SOURCE[0]}")/locations.sh"
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
FOLIO_SHARE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -f "$FOLIO_SHARE/CMakeLists.txt" ]; then
  FOLIO_INSTALLED=0
  FOLIO_LAYOUTHOST="$FOLIO_SHARE/build/layouthost"
  FOLIO_PLUGIN="$FOLIO_SHARE/build/libfolioset.so"
  FOLIO_WEB="$FOLIO_SHARE/build/folio-web"
  FOLIO_DEMO_PHOTOS="$FOLIO_SHARE/build/demo_photos"
  FOLIO_AD_PICTURES="$FOLIO_SHARE/build/newsroom/ads/pictures"
  FOLIO_HARBOUR="$FOLIO_SHARE/tests/sessions/files/harbour.png"
  FOLIO_WORKSTATION_DEFAULTS="$FOLIO_SHARE/app/workstation/KqVmrDezu_Flow.ini"
else
  # The layout of packaging/CMakeLists.txt.
  folio_prefix="$(cd "$FOLIO_SHARE/../.." && pwd)"
  FOLIO_INSTALLED=1
  FOLIO_LAYOUTHOST="$folio_prefix/bin/layouthost"
  FOLIO_PLUGIN="$folio_prefix/lib/folioset/libfolioset.so"
  FOLIO_WEB="$folio_prefix/bin/folio-web"
  FOLIO_DEMO_PHOTOS="$folio_prefix/lib/folioset/demo_photos"
  FOLIO_AD_PICTURES="$FOLIO_SHARE/newsroom/ads/pictures"
  FOLIO_HARBOUR="$FOLIO_SHARE/demo/harbour.png"
  FOLIO_WORKSTATION_DEFAULTS="$FOLIO_SHARE/demo/KqVmrDezu_Flow.ini"
  unset folio_prefix
fi
