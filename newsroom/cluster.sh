#!/usr/bin/env bash
# A local Galera cluster of the newsroom database for trying and testing: N MariaDB nodes on the
# loopback address (Debian's galera-4), each with ports and a data folder of its own under DIR, and
# HAProxy in front of them as the one address workstations use. Called as `db.sh cluster ...`.
#
#   cluster.sh start DIR N [--demo] [--clock 'YYYY-MM-DD HH:MM:SS']
#   cluster.sh env   DIR
#   cluster.sh newdb DIR NAME [--demo] [--clock 'YYYY-MM-DD HH:MM:SS']
#   cluster.sh pid   DIR I
#   cluster.sh stop  DIR
#
# One node starts the cluster and gets the schema (once); the others join it and receive
# everything from it. FOLIO_CLUSTER_HOST (default 127.0.0.1) is the address the nodes and the proxy
# listen on; FOLIO_CLUSTER_PORT is the first of the ports (each node takes four in a row: client,
# replication, incremental transfer, snapshot transfer; the proxy the one after the last node's);
# without it a free range is chosen. DIR/odbc.ini gives the data source "newsroom" (the driver's
# list of the nodes), "newsroom_proxy" (through the proxy) and "newsroom_nodeI" (node I directly),
# and the same for every database made by newdb.
. "$(dirname "${BASH_SOURCE[0]}")/../scripts/help.sh" "$@"
set -euo pipefail

CLUSTER_HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The single server's helpers (data folder, start, user, loading the schema) serve each node.
. "$CLUSTER_HERE/db.sh"
# The nodes are this machine's own, reached through their sockets, whatever server the settings name.
FOLIO_DB_HOST=""

CLUSTER_HOST=${FOLIO_CLUSTER_HOST:-127.0.0.1}
# The proxy's check logs in as this user (no password, no rights, only from the cluster's address).
CHECK_USER=folio_check
PORTS_PER_NODE=4
MAX_NODES=9

cluster_usage() {
  sed -n '6,10p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}

cluster_paths() {
  CDIR="$1"
  PORTS_FILE="$CDIR/cluster.ports"
  PROXY_CFG="$CDIR/haproxy.cfg"
  PROXY_PID="$CDIR/haproxy.pid"
  CLUSTER_ODBCINI="$CDIR/odbc.ini"
  CLUSTER_LOCK="$CDIR/.cluster.lock"
}

read_ports() {
  [ -s "$PORTS_FILE" ] || die "no cluster in $CDIR (cluster.sh start $CDIR N first)"
  read -r BASE NODES < "$PORTS_FILE"
  [[ "$BASE" =~ ^[0-9]+$ && "$NODES" =~ ^[0-9]+$ ]] || die "unreadable $PORTS_FILE"
}

client_port() { echo $((BASE + ($1 - 1) * PORTS_PER_NODE)); }
proxy_port() { echo $((BASE + NODES * PORTS_PER_NODE)); }

port_in_use() { ss -Hltn "sport = :$1" 2>/dev/null | grep -q .; }

# A range of ports nobody listens on.
choose_base() {
  local count=$(($1 * PORTS_PER_NODE + 1)) try base p busy
  for try in $(seq 1 50); do
    base=$((20000 + (RANDOM % 2000) * 10))
    busy=0
    for p in $(seq "$base" $((base + count - 1))); do
      if port_in_use "$p"; then busy=1; break; fi
    done
    [ "$busy" = 0 ] && { echo "$base"; return 0; }
  done
  die "no free range of $count ports found"
}

node_dir() { echo "$CDIR/node$1"; }

write_node_cnf() {
  local i=$1 port g addresses="" k
  port=$(client_port "$i")
  g=$((port + 1))
  for k in $(seq 1 "$NODES"); do
    addresses+="${addresses:+,}$CLUSTER_HOST:$(($(client_port "$k") + 1))"
  done
  [ "${#SOCK}" -lt 100 ] || die "socket path too long (${#SOCK} bytes): $SOCK; use a shorter DIR"
  mkdir -p "$SERVER_TMPDIR"
  cat > "$CNF" <<CNF
# Node $i of the newsroom cluster in $CDIR (written by cluster.sh).
[mysqld]
datadir=$DATADIR
socket=$SOCK
pid-file=$PIDFILE
log-error=$ERRLOG
bind-address=$CLUSTER_HOST
port=$port
$(newsroom_server_settings)
# Replication: row events, interleaved auto-increment locks, InnoDB only, a key on every table.
binlog_format=ROW
# As on the single server (which keeps no binary log), the application user may make triggers.
log_bin_trust_function_creators=1
default_storage_engine=InnoDB
innodb_autoinc_lock_mode=2
wsrep_on=ON
wsrep_provider=$GALERA_LIBRARY
wsrep_cluster_name=folio-newsroom
wsrep_cluster_address=gcomm://$addresses
wsrep_node_name=node$i
wsrep_node_address=$CLUSTER_HOST:$g
wsrep_provider_options="gmcast.listen_addr=tcp://$CLUSTER_HOST:$g;ist.recv_addr=$CLUSTER_HOST:$((port + 2));gcache.size=16M;gcache.recover=yes;evs.suspect_timeout=PT3S;evs.inactive_timeout=PT6S;evs.install_timeout=PT6S"
# A node that joins gets the data with a hot backup of a node in the cluster (or only what it
# missed, from the others' cache, when it was stopped a short while).
wsrep_sst_method=mariabackup
wsrep_sst_auth=root:
wsrep_sst_receive_address=$CLUSTER_HOST:$((port + 3))
wsrep_mode=REQUIRED_PRIMARY_KEY,STRICT_REPLICATION
# A read waits for what other nodes committed before it, so that a workstation moved to another
# node (or reading another's change) sees what a single server would show.
wsrep_sync_wait=1
wsrep_slave_threads=2
$(newsroom_client_sections)
CNF
}

# The node whose data are the newest (the highest committed position a node recorded when it
# stopped); the first node when none recorded one (a fresh cluster, or all of them killed).
most_advanced_node() {
  local k seqno best=1 bestSeqno=-1
  for k in $(seq 1 "$NODES"); do
    seqno=$(sed -n 's/^seqno: *//p' "$(node_dir "$k")/data/grastate.dat" 2>/dev/null || true)
    [[ "$seqno" =~ ^[0-9]+$ ]] || continue
    if [ "$seqno" -gt "$bestSeqno" ]; then best=$k; bestSeqno=$seqno; fi
  done
  echo "$best"
}

# A node that is running (for the administrator's statements), or nothing.
running_node() {
  local k
  for k in $(seq 1 "$NODES"); do
    paths "$(node_dir "$k")"
    if alive; then echo "$k"; return 0; fi
  done
  return 1
}

# Starts node i; with bootstrap=1 it starts the cluster anew.
start_node() {
  local i=$1 bootstrap=$2
  paths "$(node_dir "$i")"
  mkdir -p "$DIR"
  [ -f "$CNF" ] || write_node_cnf "$i"
  if alive; then return 0; fi
  local extra=(--wsrep-on=ON)
  if [ "$bootstrap" = 1 ]; then
    [ -d "$DATADIR/mysql" ] || init_datadir
    # Chosen as the node with the newest data (most_advanced_node).
    [ -f "$DATADIR/grastate.dat" ] && sed -i 's/^safe_to_bootstrap: 0/safe_to_bootstrap: 1/' "$DATADIR/grastate.dat"
    extra+=(--wsrep-new-cluster)
  else
    mkdir -p "$DATADIR"  # a joiner gets its data from the cluster
  fi
  START_EXTRA=("${extra[@]}")
  start_server_with
}

# db.sh's start_server with extra options for the first node.
start_server_with() {
  local mariadbd; mariadbd=$(find_prog mariadbd mysqld) || die "mariadbd not found (install mariadb-server)"
  local as_root=()
  [ "$(id -u)" = 0 ] && as_root=(--user=root)
  rm -f "$SOCK"
  setsid "$mariadbd" --defaults-file="$CNF" "${as_root[@]}" "${START_EXTRA[@]}" </dev/null >>"$ERRLOG" 2>&1 8>&- 9>&- &
  local launched=$! waited=0
  until mariadb-admin --defaults-file="$CNF" -uroot --connect-timeout=2 ping >/dev/null 2>&1 \
      && [ "$(root_client -N -B -e "select variable_value from information_schema.global_status where variable_name='wsrep_local_state_comment'" 2>/dev/null)" = Synced ]; do
    if ! kill -0 "$launched" 2>/dev/null; then
      show_log_tail
      die "node in $DIR exited during start-up"
    fi
    if [ "$waited" -ge $((START_TIMEOUT * 4)) ]; then
      show_log_tail
      die "node in $DIR did not join the cluster within ${START_TIMEOUT}s"
    fi
    sleep 0.25
    waited=$((waited + 1))
  done
}

# The application user over TCP as well (workstations reach the nodes and the proxy by their ports).
ensure_tcp_user() {
  root_client <<SQL
CREATE USER IF NOT EXISTS '$APP_USER'@'$CLUSTER_HOST' IDENTIFIED BY '$APP_PASSWORD';
GRANT ALL PRIVILEGES ON \`$MAIN_DB\`.* TO '$APP_USER'@'$CLUSTER_HOST';
GRANT ALL PRIVILEGES ON \`t\\_%\`.* TO '$APP_USER'@'$CLUSTER_HOST';
CREATE USER IF NOT EXISTS '$CHECK_USER'@'$CLUSTER_HOST';
SQL
}

# Every table of database NAME must have a primary key and be InnoDB: the cluster replicates
# nothing else faithfully. Tables of an older schema without one are named.
check_replicable() {
  local name="$1" bad
  bad=$(root_client -N -B -e "select t.table_name from information_schema.tables t where t.table_schema='$name' and t.table_type='BASE TABLE' and (t.engine<>'InnoDB' or not exists (select 1 from information_schema.table_constraints c where c.table_schema=t.table_schema and c.table_name=t.table_name and c.constraint_type='PRIMARY KEY'))")
  [ -z "$bad" ] || die "tables of $name the cluster cannot replicate (no primary key, or not InnoDB): $bad"
}

# The bytes of a text, in hexadecimal.
hex_of() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }

# A packet of the MariaDB client protocol: three bytes of length (low byte first), the sequence
# number, the payload (hexadecimal).
protocol_packet() {
  local seq=$1 payload=$2 n=$((${#2} / 2))
  printf '%02x%02x%02x%02x%s' $((n & 255)) $(((n >> 8) & 255)) $((n >> 16)) "$seq" "$payload"
}

# The proxy's check of a node, in the client protocol, on one connection and without a process of
# its own: the server's greeting (protocol 10), a login as the check user without a password (the
# 4.1 protocol with a secure-connection answer of no bytes, latin1), an OK, then one query whose
# answer holds a word only a node that serves gives: Synced (not joining, not a donor, not
# desynced), ready (in the primary part of the cluster) and not refusing queries. The word is put
# together by the query, so an error that quotes the query cannot hold it. The query reads the
# status table once (about 0.4 ms) and skips the cluster-wide read wait, which a node that cannot
# serve could hang on.
proxy_check_lines() {
  local login query
  # Capabilities: long password, 4.1 protocol, secure connection; largest packet 16 MB; latin1.
  login="01820000""00000001""08""$(printf '%046d' 0)$(hex_of "$CHECK_USER")00""00"
  query="SET STATEMENT wsrep_sync_wait=0 FOR select concat('folio','-serving') from information_schema.global_status where (variable_name='wsrep_local_state_comment' and variable_value='Synced') or (variable_name='wsrep_ready' and variable_value='ON') having count(*)=2 and @@global.wsrep_reject_queries='NONE'"
  echo "  option tcp-check"
  echo "  tcp-check connect"
  echo "  tcp-check expect rbinary ^[0-9A-Fa-f]{6}000A"
  echo "  tcp-check send-binary $(protocol_packet 1 "$login")"
  echo "  tcp-check expect rbinary ^[0-9A-Fa-f]{6}0200"
  # The query and the end of the session (COM_QUIT) at once: the node answers, then closes the
  # connection, so that an answer without the word fails the check then and there instead of
  # waiting for more until the check's time is up. The node counts no aborted connection either.
  echo "  tcp-check send-binary $(protocol_packet 0 "03$(hex_of "$query")")$(protocol_packet 0 01)"
  echo "  tcp-check expect string folio-serving"
}

write_proxy_cfg() {
  local k
  {
    echo "# The one address of the newsroom cluster (written by cluster.sh)."
    echo "global"
    echo "  maxconn 1000"
    echo "defaults"
    echo "  mode tcp"
    echo "  timeout connect 2s"
    echo "  timeout client 8h"
    echo "  timeout server 8h"
    # A connection refused by a node that died is sent to the next one at once.
    echo "  retries 1"
    echo "  option redispatch 1"
    echo "listen newsroom"
    echo "  bind $CLUSTER_HOST:$(proxy_port)"
    # Every workstation on the first node alive: no conflicts between them in normal work; the
    # others take over when it dies, and its sessions are ended so they open again elsewhere.
    echo "  balance first"
    proxy_check_lines
    # The check's answer may take longer than its quarter second on a busy machine: a slow node is
    # not a dead one (a dead node refuses the connection at once).
    echo "  timeout check 2s"
    for k in $(seq 1 "$NODES"); do
      echo "  server node$k $CLUSTER_HOST:$(client_port "$k") check inter 250ms fall 1 rise 2 on-marked-down shutdown-sessions$([ "$k" -gt 1 ] && echo ' backup')"
    done
  } > "$PROXY_CFG"
}

proxy_alive() {
  local pid
  [ -s "$PROXY_PID" ] && pid=$(head -n1 "$PROXY_PID") && [[ "$pid" =~ ^[0-9]+$ ]] && kill -0 "$pid" 2>/dev/null
}

start_proxy() {
  proxy_alive && return 0
  local haproxy; haproxy=$(find_prog haproxy) || die "haproxy not found (install the haproxy package)"
  write_proxy_cfg
  "$haproxy" -D -p "$PROXY_PID" -f "$PROXY_CFG" </dev/null >>"$CDIR/haproxy.log" 2>&1 8>&- 9>&- \
    || { cat "$CDIR/haproxy.log" >&2; die "haproxy did not start"; }
}

# Data sources for database DB: NAME with the driver's own list of the nodes (the first that takes
# the connection serves it), NAME_proxy through HAProxy, NAME_nodeI straight to node I.
write_cluster_dsns() {
  local name="$1" db="$2" clock="${3:-}" k list=""
  for k in $(seq 1 "$NODES"); do list+="${list:+,}$CLUSTER_HOST:$(client_port "$k")"; done
  (
    flock 9
    touch "$CLUSTER_ODBCINI"
    awk -v base="$name" '
      /^\[/ { s = substr($0, 2, length($0) - 2); skip = (s == base || s == base "_proxy" || index(s, base "_node") == 1) }
      !skip { print }' "$CLUSTER_ODBCINI" > "$CLUSTER_ODBCINI.tmp"
    {
      cat "$CLUSTER_ODBCINI.tmp"
      for k in "" proxy $(seq 1 "$NODES"); do
        case "$k" in
          "") echo "[$name]"; echo "Driver=MariaDB"; echo "SERVER=$list" ;;
          proxy) echo "[${name}_proxy]"; echo "Driver=MariaDB"; echo "SERVER=$CLUSTER_HOST"; echo "PORT=$(proxy_port)" ;;
          *) echo "[${name}_node$k]"; echo "Driver=MariaDB"; echo "SERVER=$CLUSTER_HOST"; echo "PORT=$(client_port "$k")" ;;
        esac
        echo "DATABASE=$db"
        echo "USER=$APP_USER"
        echo "PASSWORD=$APP_PASSWORD"
        echo "CHARSET=latin1"
        dsn_timeouts
        [ -n "$clock" ] && echo "INITSTMT=SET timestamp=UNIX_TIMESTAMP('$clock')"
        echo
      done
    } > "$CLUSTER_ODBCINI.new"
    rm -f "$CLUSTER_ODBCINI.tmp"
    mv "$CLUSTER_ODBCINI.new" "$CLUSTER_ODBCINI"
  ) 9>"$CLUSTER_LOCK"
}

galera_library() {
  local so
  for so in /usr/lib/galera/libgalera_smm.so /usr/lib/libgalera_smm.so /usr/lib/*/galera/libgalera_smm.so; do
    [ -e "$so" ] && { echo "$so"; return 0; }
  done
  die "the Galera library was not found (install the galera-4 package)"
}

cmd_cluster_start() {
  cluster_paths "$(abs_dir "${1:-}")"
  local n="${2:-}"
  [[ "$n" =~ ^[0-9]+$ ]] && [ "$n" -ge 1 ] && [ "$n" -le "$MAX_NODES" ] || die "N must be 1 to $MAX_NODES nodes, got '$n'"
  shift 2
  parse_opts "$@"
  GALERA_LIBRARY=$(galera_library)
  mkdir -p "$CDIR"
  (
    flock 8
    if [ -s "$PORTS_FILE" ]; then
      read_ports
      [ "$NODES" = "$n" ] || die "the cluster in $CDIR has $NODES nodes, not $n (stop it and remove $CDIR first)"
    else
      NODES=$n
      BASE=${FOLIO_CLUSTER_PORT:-$(choose_base "$n")}
      echo "$BASE $NODES" > "$PORTS_FILE"
    fi
    # One node first (the one with the newest data when the cluster is not running: the others
    # then catch up from it), with the user and the schema; then the rest.
    local first k
    if first=$(running_node); then
      start_node "$first" 0
    else
      first=$(most_advanced_node)
      start_node "$first" 1
    fi
    ensure_user
    ensure_tcp_user
    if ! db_exists "$MAIN_DB"; then create_db "$MAIN_DB" "$DEMO_WANTED" "$CLOCK"; fi
    check_replicable "$MAIN_DB"
    for k in $(seq 1 "$NODES"); do [ "$k" = "$first" ] || start_node "$k" 0; done
    ODBCINST="$CDIR/odbcinst.ini"
    write_odbcinst
    start_proxy
  ) 8>"$CDIR/.start.lock"
  read_ports
  write_cluster_dsns "$MAIN_DB" "$MAIN_DB" "$CLOCK"
  echo "newsroom cluster running: $NODES nodes on $CLUSTER_HOST from port $(client_port 1), the proxy on port $(proxy_port)"
}

cmd_cluster_newdb() {
  cluster_paths "$(abs_dir "${1:-}")"
  local name="${2:-}"
  [ -n "$name" ] || cluster_usage
  check_dbname "$name"
  shift 2
  parse_opts "$@"
  read_ports
  local node
  node=$(running_node) || die "no node of the cluster in $CDIR is running"
  paths "$(node_dir "$node")"
  create_db "$name" "$DEMO_WANTED" "$CLOCK"
  root_client -e "GRANT ALL PRIVILEGES ON \`$name\`.* TO '$APP_USER'@'$CLUSTER_HOST'"
  write_cluster_dsns "$name" "$name" "$CLOCK"
  echo "database $name ready on the cluster (DSN $name, ${name}_proxy, ${name}_node1..${name}_node$NODES)"
}

cmd_cluster_env() {
  cluster_paths "$(abs_dir "${1:-}")"
  read_ports
  printf 'export ODBCSYSINI=%q\n' "$CDIR"
  printf 'export ODBCINI=%q\n' "$CLUSTER_ODBCINI"
  printf 'export FOLIO_MARIADB=%q\n' "mariadb --host=$CLUSTER_HOST --port=$(proxy_port) --protocol=tcp --default-character-set=latin1 -u$APP_USER -p$APP_PASSWORD $MAIN_DB"
}

cmd_cluster_pid() {
  cluster_paths "$(abs_dir "${1:-}")"
  read_ports
  local i="${2:-}"
  [[ "$i" =~ ^[0-9]+$ ]] && [ "$i" -ge 1 ] && [ "$i" -le "$NODES" ] || die "no node '$i' (1 to $NODES)"
  paths "$(node_dir "$i")"
  server_pid || die "node $i is not running"
}

# A node is stopped by its signal (a clean shutdown); one that does not end within a minute, such
# as a node still waiting to join, is killed.
stop_node() {
  paths "$(node_dir "$1")"
  local pid i
  pid=$(server_pid) || { rm -f "$PIDFILE"; return 0; }
  # A node held stopped (a test's frozen machine left so by a test that was cut short) is let go on first.
  kill -CONT "$pid" 2>/dev/null || true
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 1 240); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null || true
  rm -f "$PIDFILE"
}

cmd_cluster_stop() {
  cluster_paths "$(abs_dir "${1:-}")"
  [ -s "$PORTS_FILE" ] || { echo "no cluster in $CDIR"; return 0; }
  read_ports
  if proxy_alive; then kill -TERM "$(head -n1 "$PROXY_PID")" 2>/dev/null || true; fi
  rm -f "$PROXY_PID"
  # The first node last (the one workstations use first); a start begins with the newest data.
  local k
  for k in $(seq "$NODES" -1 1); do stop_node "$k"; done
  echo "newsroom cluster in $CDIR stopped"
}

case "${1:-}" in
  start) shift; cmd_cluster_start "$@" ;;
  newdb) shift; cmd_cluster_newdb "$@" ;;
  env)   shift; cmd_cluster_env "$@" ;;
  pid)   shift; cmd_cluster_pid "$@" ;;
  stop)  shift; cmd_cluster_stop "$@" ;;
  *) cluster_usage ;;
esac
