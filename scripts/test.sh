#!/usr/bin/env bash
# Sets everything up and runs every test (unit, integration on the private MariaDB, session scenarios).
#   bash scripts/test.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The browser workstation's tests: Debian's chromium, driven from node (npm brings playwright-core
# into the build; it never downloads a browser). A node that brings its own npm is kept as it is.
bash scripts/install-packages.sh test chromium
command -v node >/dev/null && command -v npm >/dev/null || bash scripts/install-packages.sh test nodejs npm
cmake -S . -B build >/dev/null
ctest --test-dir build --output-on-failure -j"$(nproc)"
