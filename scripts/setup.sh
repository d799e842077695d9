#!/usr/bin/env bash
# Installs the Debian packages FolioSet needs (quick and quiet when they are there), then configures
# and builds into build/. Used by scripts/demo.sh and scripts/test.sh.
#   bash scripts/setup.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpango1.0-dev libcairo2-dev libpng-dev libjpeg-dev libtiff-dev fonts-liberation fonts-dejavu-core
  libhyphen-dev hyphen-en-us hyphen-en-gb
  unixodbc unixodbc-dev odbc-mariadb mariadb-server mariadb-client galera-4 mariadb-backup haproxy
  nlohmann-json3-dev
  libcivetweb-dev libssl-dev openssl
  dpkg-dev python3
  pandoc
)
bash scripts/install-packages.sh setup "${packages[@]}"

mkdir -p build
if ! { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build -j"$(nproc)"; } > build/build.log 2>&1; then
  tail -60 build/build.log
  echo "setup: the build failed (whole log in build/build.log)"
  exit 1
fi
echo "setup: built into build/"
