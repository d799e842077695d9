#!/usr/bin/env bash
# Sets everything up and runs every test (unit, integration on the private MariaDB, session scenarios).
#   bash scripts/test.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
