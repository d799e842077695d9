#!/usr/bin/env bash
# A seat whose layout host dies gives its pages back: folio-web (with stand-in hosts) frees in the
# newsroom's lock every page held from the dead seat's machine name, and no other.
#   dead_seat_test.sh BUILD SOURCE
set -uo pipefail
build=$1
src=$2
work=$(mktemp -d)
server=
trap '[ -n "$server" ] && { kill $server 2>/dev/null; wait $server 2>/dev/null; }; rm -rf "$work"' EXIT
. "$src/tests/support/newsroom_test.sh"
newsroom_db t_web_dead_seat
new_workstation "$work/ws"

holders() {  # the holder of City pages 1-3 of the issue 2026-12-06, "userid/status1" each
  sql "select group_concat(concat(PageNo,':',userid,'/',status1) order by PageNo separator ' ') from pagerelease
       where EduOrSupCode=1 and PageNo in (1,2,3) and pagedate='2026-12-06'"
}
for row in "1 E001 WEB-01" "2 E001 WEB-01" "3 E001 WEB-02"; do
  set -- $row
  sql "insert into pagerelease(EduOrSupCode,PageNo,pagedate,PageStartTime,EmployeeCode,userid,status1,ad_flow_status)
       values(1,$1,'2026-12-06','2026-12-05 09:00:00','$2','$2','$3','Y')"
done

"$build/folio-web" --workstation "$work/ws" --seats-dir "$work/seats" --layouthost "$src/tests/web/fake_host.py" \
  --port 0 --seats 2 --machine-prefix WEB > "$work/out" 2> "$work/log" &
server=$!
for _ in $(seq 50); do grep -q '^folio-web: open' "$work/out" && break; sleep 0.1; done
base=$(sed -n 's/^folio-web: open \([^ ]*\) .*/\1/p' "$work/out")
[ -n "$base" ] || { cat "$work/log"; fail "folio-web did not start"; }
base=${base%/}
for _ in 1 2; do
  curl -s -o /dev/null -X POST -H "Origin: ${base}" "$base/seat" || fail "no seat"
done

host_of() {  # MACHINE: the pid of the seat's host
  local pid
  for pid in $(pgrep -P $server); do
    tr '\0' ' ' < /proc/$pid/cmdline | grep -q -- "--machine $1 " && { echo $pid; return; }
  done
}
first=$(host_of WEB-01)
[ -n "$first" ] || fail "no host for WEB-01: $(cat "$work/log")"
[ -n "$(host_of WEB-02)" ] || fail "no host for WEB-02"
kill -KILL "$first"
for _ in $(seq 100); do [ "$(holders)" = "1:/ 2:/ 3:E001/WEB-02" ] && break; sleep 0.1; done
[ "$(holders)" = "1:/ 2:/ 3:E001/WEB-02" ] || fail "after WEB-01's host died: $(holders); $(cat "$work/log")"
grep -q '2 page(s) of WEB-01 given back' "$work/log" || fail "not logged: $(cat "$work/log")"
echo "dead seat: its pages given back, the other seat's kept"
