#!/usr/bin/env bash
# Private MariaDB instance for the FolioSet newsroom database.
#
#   db.sh start DIR [--demo] [--clock 'YYYY-MM-DD HH:MM:SS']
#   db.sh env   DIR
#   db.sh newdb DIR NAME [--demo] [--clock 'YYYY-MM-DD HH:MM:SS']
#   db.sh stop  DIR
#   db.sh cluster start DIR N | env DIR | newdb DIR NAME | pid DIR I | stop DIR   (cluster.sh)
#
# The server keeps everything under DIR: data/, my.cnf, mysqld.sock,
# mysqld.pid, mysqld.err, and the ODBC files odbc.ini / odbcinst.ini that
# give the data source "newsroom" (and one per database made by newdb).
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SCHEMA="$HERE/schema.sql"
FUNCTIONS="$HERE/functions.sql"
DEMO="$HERE/demo.sql"
MAIN_DB=newsroom
APP_USER=folio
APP_PASSWORD=folio
START_TIMEOUT=${NEWSROOM_DB_START_TIMEOUT:-60}

die() { echo "db.sh: $*" >&2; exit 1; }

usage() {
  sed -n '4,8p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}

find_prog() {
  local p
  for p in "$@"; do
    if command -v "$p" >/dev/null 2>&1; then command -v "$p"; return 0; fi
    if [ -x "/usr/sbin/$p" ]; then echo "/usr/sbin/$p"; return 0; fi
  done
  return 1
}

odbc_driver_path() {
  local so
  so=$(dpkg -L odbc-mariadb 2>/dev/null | grep -E '/libmaodbc\.so$' | head -n1 || true)
  if [ -z "$so" ]; then
    for so in /usr/lib/*/odbc/libmaodbc.so /usr/lib/odbc/libmaodbc.so /usr/lib64/libmaodbc.so; do
      [ -e "$so" ] && break
    done
  fi
  [ -e "$so" ] || die "MariaDB ODBC driver not found (install the odbc-mariadb package)"
  echo "$so"
}

# Absolute form of DIR, without requiring that it exists.
abs_dir() {
  [ -n "${1:-}" ] || usage
  realpath -m -- "$1"
}

check_clock() {
  [[ "$1" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}\ [0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] \
    || die "--clock wants 'YYYY-MM-DD HH:MM:SS', got '$1'"
}

check_dbname() {
  [[ "$1" =~ ^[A-Za-z0-9_]{1,64}$ ]] || die "database name must be letters, digits and _: '$1'"
}

paths() {
  DIR="$1"
  CNF="$DIR/my.cnf"
  SOCK="$DIR/mysqld.sock"
  PIDFILE="$DIR/mysqld.pid"
  ERRLOG="$DIR/mysqld.err"
  DATADIR="$DIR/data"
  ODBCINI="$DIR/odbc.ini"
  ODBCINST="$DIR/odbcinst.ini"
  LOCK="$DIR/.db.lock"
}

root_client() { mariadb --defaults-file="$CNF" -uroot "$@"; }

write_cnf() {
  # A unix socket path is limited to 107 bytes.
  [ "${#SOCK}" -lt 100 ] || die "socket path too long (${#SOCK} bytes): $SOCK; use a shorter DIR"
  cat > "$CNF" <<CNF
# Private server of the FolioSet newsroom database (written by db.sh).
[mysqld]
datadir=$DATADIR
socket=$SOCK
pid-file=$PIDFILE
log-error=$ERRLOG
skip-networking
skip-name-resolve
lower_case_table_names=1
character-set-server=latin1
collation-server=latin1_swedish_ci
# Statements are literal text: backslashes in values (story files, Windows
# paths) are data, not escapes; strict mode reports bad values instead of
# storing zeros.
sql_mode=STRICT_TRANS_TABLES,NO_BACKSLASH_ESCAPES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION
# Small by default (tests share the machine); a server holding whole days of pages, as the
# benchmarks do, is given more with FOLIO_DB_BUFFER_POOL and FOLIO_DB_LOG_FILE.
innodb_buffer_pool_size=${FOLIO_DB_BUFFER_POOL:-32M}
innodb_log_file_size=${FOLIO_DB_LOG_FILE:-16M}
max_connections=200

[client]
socket=$SOCK
default-character-set=latin1

[mariadb-client]
socket=$SOCK
default-character-set=latin1
CNF
}

write_odbcinst() {
  local so; so=$(odbc_driver_path)
  cat > "$ODBCINST" <<INI
[MariaDB]
Description=MariaDB Connector/ODBC
Driver=$so
Threading=0
INI
}

# Adds (or replaces) data source NAME for database DB; CLOCK pins NOW().
write_dsn() {
  local name="$1" db="$2" clock="${3:-}"
  (
    flock 9
    touch "$ODBCINI"
    # Drop an earlier section of that name.
    awk -v sect="[$name]" '
      /^\[/ { skip = ($0 == sect) }
      !skip { print }' "$ODBCINI" > "$ODBCINI.tmp"
    {
      cat "$ODBCINI.tmp"
      echo "[$name]"
      echo "Driver=MariaDB"
      echo "SOCKET=$SOCK"
      echo "DATABASE=$db"
      echo "USER=$APP_USER"
      echo "PASSWORD=$APP_PASSWORD"
      echo "CHARSET=latin1"
      [ -n "$clock" ] && echo "INITSTMT=SET timestamp=UNIX_TIMESTAMP('$clock')"
      echo
    } > "$ODBCINI.new"
    rm -f "$ODBCINI.tmp"
    mv "$ODBCINI.new" "$ODBCINI"
  ) 9>"$LOCK"
}

server_pid() {
  local pid
  [ -s "$PIDFILE" ] || return 1
  pid=$(cat "$PIDFILE")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  echo "$pid"
}

alive() {
  server_pid >/dev/null && mariadb-admin --defaults-file="$CNF" -uroot --connect-timeout=2 ping >/dev/null 2>&1
}

show_log_tail() {
  if [ -f "$ERRLOG" ]; then
    echo "---- last lines of $ERRLOG ----" >&2
    tail -n 25 "$ERRLOG" >&2
  fi
}

init_datadir() {
  local installer; installer=$(find_prog mariadb-install-db mysql_install_db) \
    || die "mariadb-install-db not found (install mariadb-server)"
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--user=root)
  mkdir -p "$DATADIR"
  if ! "$installer" --defaults-file="$CNF" "${as_root[@]}" --datadir="$DATADIR" \
        --auth-root-authentication-method=normal --skip-test-db \
        >"$DIR/install.log" 2>&1; then
    cat "$DIR/install.log" >&2
    die "mariadb-install-db failed"
  fi
}

start_server() {
  local mariadbd; mariadbd=$(find_prog mariadbd mysqld) || die "mariadbd not found (install mariadb-server)"
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--user=root)
  rm -f "$SOCK"
  # Detached from this shell so that it outlives the caller.
  # The lock descriptors are closed so the server does not hold them.
  setsid "$mariadbd" --defaults-file="$CNF" "${as_root[@]}" </dev/null >>"$ERRLOG" 2>&1 8>&- 9>&- &
  local launched=$! waited=0
  until mariadb-admin --defaults-file="$CNF" -uroot --connect-timeout=2 ping >/dev/null 2>&1; do
    if ! kill -0 "$launched" 2>/dev/null; then
      show_log_tail
      die "mariadbd exited during start-up"
    fi
    if [ "$waited" -ge $((START_TIMEOUT * 4)) ]; then
      show_log_tail
      die "mariadbd did not answer within ${START_TIMEOUT}s"
    fi
    sleep 0.25
    waited=$((waited + 1))
  done
}

ensure_user() {
  root_client <<SQL
CREATE USER IF NOT EXISTS '$APP_USER'@'localhost' IDENTIFIED BY '$APP_PASSWORD';
GRANT ALL PRIVILEGES ON \`$MAIN_DB\`.* TO '$APP_USER'@'localhost';
GRANT ALL PRIVILEGES ON \`t\\_%\`.* TO '$APP_USER'@'localhost';
SQL
}

db_exists() {
  [ "$(root_client -N -B -e "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name='$1'")" = 1 ]
}

# Creates database NAME afresh from the schema, the functions and,
# with DEMO=1, the demo data (loaded with CLOCK as the server time).
create_db() {
  local name="$1" demo="$2" clock="$3"
  root_client -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\` DEFAULT CHARACTER SET latin1 COLLATE latin1_swedish_ci; GRANT ALL PRIVILEGES ON \`$name\`.* TO '$APP_USER'@'localhost';"
  # A database that did not load completely is dropped again, so that the
  # next start does not take it for a finished one.
  local failed=""
  if ! root_client "$name" < "$SCHEMA"; then
    failed=schema.sql
  elif ! root_client "$name" < "$FUNCTIONS"; then
    failed=functions.sql
  elif [ "$demo" = 1 ] && ! {
      [ -z "$clock" ] || echo "SET timestamp=UNIX_TIMESTAMP('$clock');"
      cat "$DEMO"
    } | root_client "$name"; then
    failed=demo.sql
  fi
  if [ -n "$failed" ]; then
    root_client -e "DROP DATABASE IF EXISTS \`$name\`" || true
    die "loading $failed into $name failed"
  fi
}

parse_opts() {
  DEMO_WANTED=0; CLOCK=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --demo) DEMO_WANTED=1 ;;
      --clock) [ $# -ge 2 ] || die "--clock needs a value"; CLOCK="$2"; check_clock "$CLOCK"; shift ;;
      --clock=*) CLOCK="${1#--clock=}"; check_clock "$CLOCK" ;;
      *) die "unknown option '$1'" ;;
    esac
    shift
  done
}

cmd_start() {
  paths "$(abs_dir "${1:-}")"; shift
  parse_opts "$@"
  mkdir -p "$DIR"
  (
    flock 8
    [ -f "$CNF" ] || write_cnf
    [ -d "$DATADIR/mysql" ] || init_datadir
    alive || start_server
    ensure_user
    # The main database is made again (with the demo data when it had them) when the schema,
    # functions or demo data changed since it was loaded, so that a kept data folder never runs
    # tests against yesterday's tables. A plain restart keeps it as it is.
    local current_sum loaded_sum loaded_demo demo
    current_sum="$(cat "$SCHEMA" "$FUNCTIONS" "$DEMO" | md5sum | cut -d' ' -f1)"
    # A fresh folder has no record yet (asked first: a missing file is not an error to print).
    if [ -f "$DIR/.main.loaded" ]; then read -r loaded_sum loaded_demo < "$DIR/.main.loaded" || true; fi
    demo="$DEMO_WANTED"
    [ "${loaded_demo:-0}" = 1 ] && demo=1
    if ! db_exists "$MAIN_DB" || [ "${loaded_sum:-}" != "$current_sum" ]; then
      create_db "$MAIN_DB" "$demo" "$CLOCK"
      echo "$current_sum $demo" > "$DIR/.main.loaded"
    fi
    write_odbcinst
  ) 8>"$DIR/.start.lock"
  write_dsn "$MAIN_DB" "$MAIN_DB" "$CLOCK"
  echo "newsroom database running: socket $SOCK"
}

cmd_newdb() {
  paths "$(abs_dir "${1:-}")"
  local name="${2:-}"
  [ -n "$name" ] || usage
  check_dbname "$name"
  shift 2
  parse_opts "$@"
  alive || die "server in $DIR is not running (db.sh start $DIR first)"
  create_db "$name" "$DEMO_WANTED" "$CLOCK"
  write_dsn "$name" "$name" "$CLOCK"
  echo "database $name ready (DSN $name)"
}

cmd_env() {
  paths "$(abs_dir "${1:-}")"
  printf 'export ODBCSYSINI=%q\n' "$DIR"
  printf 'export ODBCINI=%q\n' "$ODBCINI"
  printf 'export FOLIO_MARIADB=%q\n' "mariadb --socket=$SOCK --default-character-set=latin1 -u$APP_USER -p$APP_PASSWORD $MAIN_DB"
  printf '# mariadb --socket=%q -u%s -p%s %s\n' "$SOCK" "$APP_USER" "$APP_PASSWORD" "$MAIN_DB"
}

cmd_stop() {
  paths "$(abs_dir "${1:-}")"
  local pid
  if ! pid=$(server_pid); then
    rm -f "$PIDFILE"
    echo "newsroom database in $DIR is not running"
    return 0
  fi
  mariadb-admin --defaults-file="$CNF" -uroot --connect-timeout=5 shutdown >/dev/null 2>&1 || true
  local i
  for i in $(seq 1 120); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null || true
    for i in $(seq 1 40); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.25
    done
  fi
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$PIDFILE"
  echo "newsroom database in $DIR stopped"
}

# Sourced (by cluster.sh): the helpers only.
[[ "${BASH_SOURCE[0]}" == "$0" ]] || return 0

case "${1:-}" in
  start) shift; cmd_start "$@" ;;
  cluster) shift; exec bash "$HERE/cluster.sh" "$@" ;;
  newdb) shift; cmd_newdb "$@" ;;
  env)   shift; cmd_env "$@" ;;
  stop)  shift; cmd_stop "$@" ;;
  *) usage ;;
esac
