#!/usr/bin/env bash
# Builds the Debian packages (folioset, folioset-newsroom, folio-web, folioset-demo) into
# build/packages/ with cpack, after scripts/setup.sh. Install them with
# `sudo apt install ./build/packages/*.deb`.
#   bash scripts/packages.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
rm -rf build/packages
(cd build && cpack -G DEB --config CPackConfig.cmake >/dev/null)
ls build/packages/*.deb
