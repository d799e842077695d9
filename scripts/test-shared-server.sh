#!/usr/bin/env bash
# Runs the suite's database tests (CTest label "database") against a newsroom server reached over
# TCP, as workstations reach a shared server: a private MariaDB listening on a free loopback port
# stands in for it, and the tests get its address through the settings' variables (FOLIO_DB_HOST,
# FOLIO_DB_PORT, FOLIO_DB_ADMIN_USER, FOLIO_DB_ADMIN_PASSWORD). Builds first (scripts/setup.sh).
# With FOLIO_DB_HOST already set (and the other settings), it runs them against that server instead:
# one without a database "newsroom" (the tests make it with the demo newsroom) or one made with
# `db.sh start DIR --demo`, never the newsroom's own (the tests change its rows).
#   bash scripts/test-shared-server.sh
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ -z "${FOLIO_DB_HOST:-}" ]; then
  dir="$PWD/build/newsroom-tcp-server"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  FOLIO_DB_HOST= bash newsroom/db.sh stop "$dir" >/dev/null 2>&1 || true
  rm -rf "$dir"
  FOLIO_DB_HOST= bash newsroom/db.sh start "$dir" --listen "$port" >/dev/null
  trap 'FOLIO_DB_HOST= bash newsroom/db.sh stop "$dir" >/dev/null' EXIT
  # An empty server, as a new shared one is: the tests' start makes the demo newsroom there. Its
  # administrator gets a password of this run over TCP (the port is open to every local user).
  admin_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  mariadb --defaults-file="$dir/my.cnf" -uroot -e "DROP DATABASE newsroom;
    ALTER USER 'root'@'127.0.0.1' IDENTIFIED BY '$admin_password';
    ALTER USER 'root'@'::1' IDENTIFIED BY '$admin_password';"
  export FOLIO_DB_HOST=127.0.0.1 FOLIO_DB_PORT=$port FOLIO_DB_ADMIN_USER=root FOLIO_DB_ADMIN_PASSWORD=$admin_password
fi
echo "test-shared-server: the database tests against $FOLIO_DB_HOST:${FOLIO_DB_PORT:-3306}"
# The reconnect test stops and starts a server of its own, which is always private: left out here.
ctest --test-dir build -L database -E '^db_reconnect$' --output-on-failure -j"$(nproc)"
