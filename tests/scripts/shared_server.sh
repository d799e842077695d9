#!/usr/bin/env bash
# The newsroom database on a shared server reached over TCP, set up by newsroom/db.sh from the
# settings file alone: a private server listening on a loopback port stands in for the shared one.
# The settings file is read as text (a password with quotes, a backslash and a semicolon reaches the
# server whole, through the data source and the command-line client alike), an environment variable
# overrides its line, an unknown setting or an unreachable server is refused with its reason, the
# shared server is never stopped, and a second start keeps the newsroom's rows. A demo workstation
# laid out with that account logs in through the TCP data source.
#   shared_server.sh SOURCE_DIR BUILD_DIR WORK_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
src=$1; build=$(cd "$2" && pwd); work=$(realpath -m "$3")
db="$src/newsroom/db.sh"
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"; mkdir -p "$work"
unset FOLIO_DB_HOST FOLIO_DB_PORT FOLIO_DB_USER FOLIO_DB_PASSWORD FOLIO_DB_ADMIN_USER FOLIO_DB_ADMIN_PASSWORD FOLIO_DRIVES
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
trap 'FOLIO_DB_HOST= bash "$db" stop "$work/server" >/dev/null 2>&1 || true' EXIT
FOLIO_DB_HOST= bash "$db" start "$work/server" --listen "$port" >/dev/null
# The shared server has no newsroom yet: the first start makes it. Its administrator's password, too,
# holds a quote, a backslash and a semicolon.
admin_password='ad"m\in'"'"'; y'
mariadb --defaults-file="$work/server/my.cnf" -uroot -e "drop database newsroom;
  alter user 'root'@'127.0.0.1' identified by 'ad\"m\\in''; y'"  # backslashes are data there

password='pa'"'"'ss"w\rd; x'
export FOLIO_DB_CONF="$work/server.conf"
cat > "$FOLIO_DB_CONF" <<CONF
# the newsroom's server
FOLIO_DB_HOST=127.0.0.1
FOLIO_DB_PORT=$port
FOLIO_DB_USER=page_maker
FOLIO_DB_PASSWORD=$password
FOLIO_DB_ADMIN_PASSWORD=$admin_password
FOLIO_DRIVES="s=$work/pages,//server/folioset=$work/out"
CONF
bash "$db" start "$work/ws" --demo --clock '2026-12-05 10:00:00' > "$work/start.out" 2>&1 \
  || { cat "$work/start.out"; fail "start on the shared server"; }
grep -q "running: 127.0.0.1:$port" "$work/start.out" || fail "start does not name the server: $(cat "$work/start.out")"
grep -q "^SERVER=127.0.0.1$" "$work/ws/odbc.ini" && grep -q "^PORT=$port$" "$work/ws/odbc.ini" \
  && ! grep -q SOCKET "$work/ws/odbc.ini" || fail "the data source is not the TCP one: $(cat "$work/ws/odbc.ini")"
eval "$(bash "$db" env "$work/ws")"
[ "$FOLIO_DRIVES" = "s=$work/pages,//server/folioset=$work/out" ] || fail "FOLIO_DRIVES not from the settings: $FOLIO_DRIVES"
[ "$($FOLIO_MARIADB -N -e 'select current_user()')" = "page_maker@%" ] || fail "the client is not the settings' user"
# The data source logs in with the password as written, and the pinned clock reaches the server.
answer=$(printf 'select count(*), now() from employee\n' | isql -b -d, newsroom page_maker "$password" 2>&1) \
  || fail "isql through the data source: $answer"
[ "$answer" = "3,2026-12-05 10:00:00" ] || fail "through the data source: '$answer'"

# The workstation logs in with the settings' account (its settings file gets UID and PWD).
bash "$src/scripts/workstation.sh" "$work/station" >/dev/null
grep -qxF "PWD=$password" "$work/station/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini" || fail "the workstation's PWD"
printf '%s\n' 'set 10 demo' 'set 20 demo' 'press 1' 'expect dialog none' 'expect menu "Open &Page"' > "$work/login.session"
"$build/layouthost" --plugin "$build/libfolioset.so" --root "$work/station" run "$work/login.session" \
  > "$work/login.out" 2>&1 || { cat "$work/login.out"; fail "the demo user did not log in over TCP"; }

# A second start keeps the rows (a shared server holds real work); --fresh makes it again.
$FOLIO_MARIADB -e "delete from employee where EmployeeCode='E003'"
bash "$db" start "$work/ws" --demo >/dev/null
[ "$($FOLIO_MARIADB -N -e 'select count(*) from employee')" = 2 ] || fail "a second start lost or remade rows"
bash "$db" start "$work/ws" --demo --fresh >/dev/null
[ "$($FOLIO_MARIADB -N -e 'select count(*) from employee')" = 3 ] || fail "--fresh did not make the database again"
bash "$db" newdb "$work/ws" t_shared --demo >/dev/null
[ "$($FOLIO_MARIADB -N -e 'select count(*) from t_shared.employee')" = 3 ] || fail "newdb on the shared server"

# Stop leaves a shared server running.
bash "$db" stop "$work/ws" | grep -q "shared server: nothing to stop" || fail "stop on a shared server"
$FOLIO_MARIADB -N -e 'select 1' >/dev/null || fail "stop stopped the shared server"

# Refusals, each with its reason and nothing written: an environment variable beats the file's line.
refused() {  # EXPECTED-TEXT COMMAND...
  local expected=$1; shift
  if "$@" > "$work/refused.out" 2>&1; then fail "not refused: $*"; fi
  grep -qF -- "$expected" "$work/refused.out" || fail "refusal of '$*' says: $(cat "$work/refused.out")"
}
refused "does not answer root" env FOLIO_DB_PORT=1 bash "$db" start "$work/other"
[ ! -e "$work/other/odbc.ini" ] || fail "an unreachable server left a data source"
refused "FOLIO_DB_PORT must be a port" env FOLIO_DB_PORT=99999 bash "$db" env "$work/ws"
refused "not a host name" env FOLIO_DB_HOST="db;rm" bash "$db" env "$work/ws"
refused "FOLIO_DB_USER must be" env FOLIO_DB_USER="a'b" bash "$db" start "$work/ws"
printf 'FOLIO_DB_HOST=x\nFOLIO_DB_SERVER=y\n' > "$work/bad.conf"
refused "bad.conf:2: unknown setting FOLIO_DB_SERVER" env FOLIO_DB_CONF="$work/bad.conf" bash "$db" env "$work/ws"
# An empty FOLIO_DB_HOST in the environment means the private server, whatever the file says.
FOLIO_DB_HOST= bash "$db" env "$work/ws" | grep -q "socket $work/ws/mysqld.sock" || fail "an empty FOLIO_DB_HOST is not the private server"
echo "shared server: settings, data source, client, keep, fresh, refusals"
