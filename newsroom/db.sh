#!/usr/bin/env bash
# The newsroom database: a private MariaDB server, or a shared server reached over TCP.
#
#   db.sh start DIR [--demo] [--fresh] [--listen PORT] [--clock 'YYYY-MM-DD HH:MM:SS']
#   db.sh env   DIR
#   db.sh newdb DIR NAME [--demo] [--clock 'YYYY-MM-DD HH:MM:SS']
#   db.sh stop  DIR
#   db.sh cluster start DIR N | env DIR | newdb DIR NAME | pid DIR I | stop DIR   (cluster.sh)
#
# Where the server is comes from newsroom/server.conf (FOLIO_DB_CONF names another file; installed,
# /etc/folioset/server.conf), each setting overridden by an environment variable of its name.
# Without FOLIO_DB_HOST the server is private and keeps everything under DIR: data/, my.cnf,
# mysqld.sock, mysqld.pid, mysqld.err; --listen PORT makes it listen on 127.0.0.1:PORT as well.
# With FOLIO_DB_HOST the server is a shared one: start loads the schema and functions there (making
# the database, the user and its rights as FOLIO_DB_ADMIN_USER) and stop stops nothing.
# Either way DIR gets the ODBC files odbc.ini / odbcinst.ini that give the data source "newsroom"
# (and one per database made by newdb), and client.cnf for the command-line client.
# --fresh makes the database "newsroom" again even when it exists (its rows are lost).
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
SCHEMA="$HERE/schema.sql"
FUNCTIONS="$HERE/functions.sql"
DEMO="$HERE/demo.sql"
MAIN_DB=newsroom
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

# ---- settings --------------------------------------------------------------------------------------
SETTINGS=(FOLIO_DB_HOST FOLIO_DB_PORT FOLIO_DB_USER FOLIO_DB_PASSWORD FOLIO_DB_ADMIN_USER
  FOLIO_DB_ADMIN_PASSWORD FOLIO_DRIVES)
declare -A SETTING_DEFAULT=([FOLIO_DB_HOST]="" [FOLIO_DB_PORT]=3306 [FOLIO_DB_USER]=folio
  [FOLIO_DB_PASSWORD]=folio [FOLIO_DB_ADMIN_USER]=root [FOLIO_DB_ADMIN_PASSWORD]="" [FOLIO_DRIVES]="")

settings_file() {
  if [ -n "${FOLIO_DB_CONF:-}" ]; then
    [ -f "$FOLIO_DB_CONF" ] || die "FOLIO_DB_CONF names no file: $FOLIO_DB_CONF"
    echo "$FOLIO_DB_CONF"
  elif [ -f "$HERE/server.conf" ]; then
    echo "$HERE/server.conf"
  else
    # Installed, db.sh is PREFIX/share/folioset/newsroom/db.sh and the file is ROOT/etc/folioset/server.conf
    # (PREFIX is ROOT/usr): /etc itself, or the etc/ of a root the packages were unpacked into.
    local installed; installed=$(realpath -m "$HERE/../../../../etc/folioset/server.conf")
    [ ! -f "$installed" ] || echo "$installed"
  fi
}

# Sets every setting: its environment variable when one is set (even empty), else the file's line,
# else the default. The file is read, never run: a value is text, whatever it holds.
load_settings() {
  local conf line name value n=0
  declare -A from_file=()
  conf=$(settings_file) || exit 1
  if [ -n "$conf" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      n=$((n + 1))
      line="${line%$'\r'}"
      [[ "$line" =~ ^[[:space:]]*(#|$) ]] && continue
      [[ "$line" =~ ^[[:space:]]*([A-Z_]+)=(.*)$ ]] || die "$conf:$n: not NAME=VALUE: $line"
      name="${BASH_REMATCH[1]}" value="${BASH_REMATCH[2]}"
      [ -n "${SETTING_DEFAULT[$name]+set}" ] || die "$conf:$n: unknown setting $name"
      [[ "$value" =~ ^\"(.*)\"$ ]] && value="${BASH_REMATCH[1]}"
      from_file[$name]="$value"
    done < "$conf"
  fi
  for name in "${SETTINGS[@]}"; do
    if [ -z "${!name+set}" ]; then
      if [ -n "${from_file[$name]+set}" ]; then
        printf -v "$name" '%s' "${from_file[$name]}"
      else
        printf -v "$name" '%s' "${SETTING_DEFAULT[$name]}"
      fi
    fi
  done
  [[ "$FOLIO_DB_HOST" =~ ^[A-Za-z0-9._:-]*$ ]] || die "FOLIO_DB_HOST is not a host name or address: '$FOLIO_DB_HOST'"
  check_port FOLIO_DB_PORT "$FOLIO_DB_PORT"
  local who
  for who in FOLIO_DB_USER FOLIO_DB_ADMIN_USER; do
    [[ "${!who}" =~ ^[A-Za-z0-9_.-]{1,80}$ ]] || die "$who must be 1 to 80 letters, digits, '_', '.' or '-': '${!who}'"
  done
  for who in FOLIO_DB_PASSWORD FOLIO_DB_ADMIN_PASSWORD; do
    [[ "${!who}" != *$'\n'* ]] || die "$who holds a line break"
  done
  # The data source's lines are trimmed: a password starting or ending with a blank would change.
  [[ ! "$FOLIO_DB_PASSWORD" =~ ^[[:space:]]|[[:space:]]$ ]] || die "FOLIO_DB_PASSWORD starts or ends with a blank"
  APP_USER="$FOLIO_DB_USER" APP_PASSWORD="$FOLIO_DB_PASSWORD"
}

check_port() {
  [[ "$2" =~ ^[0-9]{1,5}$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] || die "$1 must be a port (1-65535): '$2'"
}

shared() { [ -n "$FOLIO_DB_HOST" ]; }

# A value for a MariaDB option file: quoted, with its backslashes and quotes escaped.
cnf_value() {
  local v="${1//\\/\\\\}"
  printf '"%s"' "${v//\"/\\\"}"
}

# A password as an SQL expression that no character of it can end early: its bytes in hex.
sql_hex() {
  local hex; hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
  if [ -n "$hex" ]; then echo "X'$hex'"; else echo "''"; fi
}

# ---- the server ----------------------------------------------------------------------------------
paths() {
  DIR="$1"
  CNF="$DIR/my.cnf"
  SOCK="$DIR/mysqld.sock"
  PIDFILE="$DIR/mysqld.pid"
  ERRLOG="$DIR/mysqld.err"
  DATADIR="$DIR/data"
  ODBCINI="$DIR/odbc.ini"
  ODBCINST="$DIR/odbcinst.ini"
  CLIENT_CNF="$DIR/client.cnf"
  LOCK="$DIR/.db.lock"
  # The server's own folder for temporary tables: a server starting removes every "#sql" file in its
  # temporary folder, so servers sharing /tmp would delete each other's tables in the middle of work.
  SERVER_TMPDIR="$DIR/tmp"
  if shared; then
    ADDRESS="$FOLIO_DB_HOST:$FOLIO_DB_PORT"
    USER_HOST='%'
  else
    ADDRESS="socket $SOCK"
    USER_HOST=localhost
  fi
}

# The administrator's client: root on the private server's socket, FOLIO_DB_ADMIN_USER on a shared
# server (its password handed over in an option file on a pipe, never on the command line).
root_client() {
  if shared; then
    mariadb --defaults-extra-file=<(admin_cnf) "$@"
  else
    mariadb --defaults-file="$CNF" -uroot "$@"
  fi
}

# A stock server lets its root in only by the server machine's socket (unix_socket authentication:
# error 1698 over TCP). An administrator without a password on a server of this machine therefore
# comes by that socket (the server on the standard port), as the system's root does; any other goes
# over TCP with its password.
admin_by_socket() {
  [ -z "$FOLIO_DB_ADMIN_PASSWORD" ] && [ "${FOLIO_DB_PORT:-3306}" = 3306 ] &&
    case "$FOLIO_DB_HOST" in localhost|127.0.0.1|::1) true ;; *) false ;; esac
}

admin_cnf() {
  if admin_by_socket; then
    printf '[client]\nprotocol=socket\nuser=%s\ndefault-character-set=latin1\n' "$FOLIO_DB_ADMIN_USER"
    return
  fi
  printf '[client]\nhost=%s\nport=%s\nprotocol=tcp\nuser=%s\npassword=%s\ndefault-character-set=latin1\n' \
    "$FOLIO_DB_HOST" "$FOLIO_DB_PORT" "$FOLIO_DB_ADMIN_USER" "$(cnf_value "$FOLIO_DB_ADMIN_PASSWORD")"
}

write_cnf() {
  # A unix socket path is limited to 107 bytes.
  [ "${#SOCK}" -lt 100 ] || die "socket path too long (${#SOCK} bytes): $SOCK; use a shorter DIR"
  local network="skip-networking"
  [ -n "$LISTEN" ] && network="bind-address=127.0.0.1
port=$LISTEN"
  mkdir -p "$SERVER_TMPDIR"
  cat > "$CNF" <<CNF
# Private server of the FolioSet newsroom database (written by db.sh).
[mysqld]
datadir=$DATADIR
socket=$SOCK
pid-file=$PIDFILE
log-error=$ERRLOG
$network
$(newsroom_server_settings)
$(newsroom_client_sections)
CNF
}

# The newsroom's server settings, the same for the private server and each node of a cluster.
newsroom_server_settings() {
  cat <<SETTINGS
tmpdir=$SERVER_TMPDIR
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
SETTINGS
}

# The administrator's client sections of a server's settings file: its socket, latin1.
newsroom_client_sections() {
  cat <<SECTIONS

[client]
socket=$SOCK
default-character-set=latin1

[mariadb-client]
socket=$SOCK
default-character-set=latin1
SECTIONS
}

# The application user's client settings (FOLIO_MARIADB reads them).
write_client_cnf() {
  (
    umask 077
    {
      echo "# The newsroom database's application user (written by db.sh)."
      echo "[client]"
      if shared; then
        printf 'host=%s\nport=%s\nprotocol=tcp\n' "$FOLIO_DB_HOST" "$FOLIO_DB_PORT"
      else
        echo "socket=$SOCK"
      fi
      echo "user=$APP_USER"
      echo "password=$(cnf_value "$APP_PASSWORD")"
      echo "default-character-set=latin1"
    } > "$CLIENT_CNF.new"
    mv "$CLIENT_CNF.new" "$CLIENT_CNF"
  )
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

# The driver's time-outs of a data source that reaches its server over TCP (a shared server, a
# cluster's nodes and proxy), in seconds. A server whose machine froze or went off sends no reset:
# without them a new connection, a statement and the pool's ping wait for the system's TCP time-outs
# (for a process that is stopped but whose machine still answers, for ever). With them the
# workstation is told, or moved to another node, within seconds. The read time-out bounds a
# statement's answer, so it stays far above the longest statement of a big day (the duplicate check,
# the next day's purge: at most 0.15 s on a day of 300 pages); FOLIO_DB_READ_TIMEOUT (reads and
# writes) and FOLIO_DB_CONN_TIMEOUT change them.
# The private server over its socket has none: it is the workstation's own, with nowhere else to go.
dsn_timeouts() {
  echo "CONN_TIMEOUT=${FOLIO_DB_CONN_TIMEOUT:-5}"
  echo "READ_TIMEOUT=${FOLIO_DB_READ_TIMEOUT:-10}"
  echo "WRITE_TIMEOUT=${FOLIO_DB_READ_TIMEOUT:-10}"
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
      if shared; then
        echo "SERVER=$FOLIO_DB_HOST"
        echo "PORT=$FOLIO_DB_PORT"
        dsn_timeouts
      else
        echo "SOCKET=$SOCK"
      fi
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

# The data sources written for another server are of no use: a folder that served the private server
# and now the shared one (or another shared one) starts its odbc.ini afresh.
forget_other_server() {
  if [ "$(cat "$DIR/.address" 2>/dev/null || true)" != "$ADDRESS" ]; then
    rm -f "$ODBCINI"
    echo "$ADDRESS" > "$DIR/.address"
  fi
}
server_pid() {
  local pid
  [ -s "$PIDFILE" ] || return 1
  pid=$(cat "$PIDFILE")
  [[ "$pid" =~ ^[0-9]+$ ]] || return 1
  kill -0 "$pid" 2>/dev/null || return 1
  echo "$pid"
}

# The server answers: the private one by its socket, a shared one to the administrator over TCP.
alive() {
  if shared; then
    mariadb-admin --defaults-extra-file=<(admin_cnf) --connect-timeout=5 ping >/dev/null 2>&1
  else
    server_pid >/dev/null && mariadb-admin --defaults-file="$CNF" -uroot --connect-timeout=2 ping >/dev/null 2>&1
  fi
}

# Why a shared server does not answer, in the client's own words.
unreachable() {
  local why
  why=$(mariadb-admin --defaults-extra-file=<(admin_cnf) --connect-timeout=5 ping 2>&1 | sed -n "s/^error: //p" | head -n 1 || true)
  case "$why" in
    *1698*) why="$why (the server lets $FOLIO_DB_ADMIN_USER in only by its own socket: run this as the system's root on the server's machine with FOLIO_DB_HOST=localhost, or name an administrator with a password in FOLIO_DB_ADMIN_USER and FOLIO_DB_ADMIN_PASSWORD)" ;;
  esac
  die "the newsroom database server at $ADDRESS does not answer $FOLIO_DB_ADMIN_USER: ${why:-no answer}"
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

# The application user with its rights on the main database and on the tests' t_ databases. Its
# password goes in as the server's hash of its bytes, so no character of it can change the statement.
ensure_user() {
  local hash
  hash=$(root_client -N -B -e "SELECT PASSWORD($(sql_hex "$APP_PASSWORD"))") || die "the server at $ADDRESS did not take $FOLIO_DB_ADMIN_USER as its administrator (its answer above)"
  root_client <<SQL
CREATE USER IF NOT EXISTS '$APP_USER'@'$USER_HOST' IDENTIFIED BY PASSWORD '$hash';
ALTER USER '$APP_USER'@'$USER_HOST' IDENTIFIED BY PASSWORD '$hash';
GRANT ALL PRIVILEGES ON \`$MAIN_DB\`.* TO '$APP_USER'@'$USER_HOST';
GRANT ALL PRIVILEGES ON \`t\\_%\`.* TO '$APP_USER'@'$USER_HOST';
SQL
}

db_exists() {
  [ "$(root_client -N -B -e "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name='$1'")" = 1 ]
}

# Creates database NAME afresh from the schema, the functions and,
# with DEMO=1, the demo data (loaded with CLOCK as the server time).
create_db() {
  local name="$1" demo="$2" clock="$3"
  root_client -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\` DEFAULT CHARACTER SET latin1 COLLATE latin1_swedish_ci; GRANT ALL PRIVILEGES ON \`$name\`.* TO '$APP_USER'@'$USER_HOST';"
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

# Loads the schema and the functions again into an existing database: both files can be loaded over
# an older load (tables are made when missing, functions made again); the rows stay.
upgrade_db() {
  root_client "$1" < "$SCHEMA" || die "loading schema.sql into $1 on $ADDRESS failed"
  root_client "$1" < "$FUNCTIONS" || die "loading functions.sql into $1 on $ADDRESS failed"
}

parse_opts() {
  DEMO_WANTED=0; CLOCK=""; FRESH=0; LISTEN=""
  while [ $# -gt 0 ]; do
    case "$1" in
      --demo) DEMO_WANTED=1 ;;
      --fresh) FRESH=1 ;;
      --listen) [ $# -ge 2 ] || die "--listen needs a port"; LISTEN="$2"; check_port --listen "$LISTEN"; shift ;;
      --clock) [ $# -ge 2 ] || die "--clock needs a value"; CLOCK="$2"; check_clock "$CLOCK"; shift ;;
      --clock=*) CLOCK="${1#--clock=}"; check_clock "$CLOCK" ;;
      *) die "unknown option '$1'" ;;
    esac
    shift
  done
}

# The private server, running, with the main database loaded.
start_private() {
  # The settings of a server that is not running are written afresh (--listen may have changed).
  alive || write_cnf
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
  if [ "$FRESH" = 1 ] || ! db_exists "$MAIN_DB" || [ "${loaded_sum:-}" != "$current_sum" ]; then
    create_db "$MAIN_DB" "$demo" "$CLOCK"
    echo "$current_sum $demo" > "$DIR/.main.loaded"
  fi
}

# A shared server holds the newsroom's real work: its main database is made (with the demo data when
# asked) only when it is missing or with --fresh; otherwise the schema and functions are loaded over it.
start_shared() {
  [ -z "$LISTEN" ] || die "--listen is for the private server (FOLIO_DB_HOST is set: $FOLIO_DB_HOST)"
  alive || unreachable
  ensure_user
  if [ "$FRESH" = 1 ] || ! db_exists "$MAIN_DB"; then
    create_db "$MAIN_DB" "$DEMO_WANTED" "$CLOCK"
  else
    upgrade_db "$MAIN_DB"
  fi
}

cmd_start() {
  paths "$(abs_dir "${1:-}")"; shift
  parse_opts "$@"
  mkdir -p "$DIR"
  (
    flock 8
    if shared; then start_shared; else start_private; fi
    write_odbcinst
  ) 8>"$DIR/.start.lock"
  forget_other_server
  write_client_cnf
  write_dsn "$MAIN_DB" "$MAIN_DB" "$CLOCK"
  echo "newsroom database running: $ADDRESS"
}

cmd_newdb() {
  paths "$(abs_dir "${1:-}")"
  local name="${2:-}"
  [ -n "$name" ] || usage
  check_dbname "$name"
  shift 2
  parse_opts "$@"
  if ! alive; then
    shared && unreachable
    die "server in $DIR is not running (db.sh start $DIR first)"
  fi
  create_db "$name" "$DEMO_WANTED" "$CLOCK"
  write_dsn "$name" "$name" "$CLOCK"
  echo "database $name ready (DSN $name)"
}

cmd_env() {
  paths "$(abs_dir "${1:-}")"
  printf 'export ODBCSYSINI=%q\n' "$DIR"
  printf 'export ODBCINI=%q\n' "$ODBCINI"
  printf 'export FOLIO_MARIADB=%q\n' "mariadb --defaults-file=$CLIENT_CNF $MAIN_DB"
  [ -z "$FOLIO_DRIVES" ] || printf 'export FOLIO_DRIVES=%q\n' "$FOLIO_DRIVES"
  # The workstations' account, for their settings' UID and PWD (scripts/workstation.sh writes them).
  printf 'export FOLIO_DB_USER=%q FOLIO_DB_PASSWORD=%q\n' "$APP_USER" "$APP_PASSWORD"
  printf '# the newsroom database: %s; its client: mariadb --defaults-file=%q %s\n' "$ADDRESS" "$CLIENT_CNF" "$MAIN_DB"
}

cmd_stop() {
  paths "$(abs_dir "${1:-}")"
  local pid
  if ! pid=$(server_pid); then
    rm -f "$PIDFILE"
    if shared; then
      echo "newsroom database at $ADDRESS is a shared server: nothing to stop"
    else
      echo "newsroom database in $DIR is not running"
    fi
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

load_settings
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
