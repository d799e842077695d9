#!/usr/bin/env bash
# The Debian packages as a user gets them: cpack builds them from this build tree, dpkg checks that
# what they declare they depend on is there (a dry run of their install on this machine), and they
# are unpacked into a scratch root, where nothing may point back into the build: each program answers
# --version with the project's version and --help, finds its libraries inside the root, and the
# scripted demo runs from the installed files alone (its own private newsroom database).
#   install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
build=$(cd "$1" && pwd); src=$(cd "$2" && pwd); work=$(realpath -m "$3")
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"; mkdir -p "$work"
unset FOLIO_DB_HOST FOLIO_DB_PORT FOLIO_DB_USER FOLIO_DB_PASSWORD FOLIO_DB_ADMIN_USER FOLIO_DB_ADMIN_PASSWORD FOLIO_DB_CONF FOLIO_DRIVES
version=$(sed -n 's/^project(FolioSet VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")

rm -rf "$build/packages"
(cd "$build" && cpack -G DEB --config CPackConfig.cmake) > "$work/cpack.log" 2>&1 || { tail -30 "$work/cpack.log"; fail "cpack"; }
mapfile -t debs < <(ls "$build"/packages/*.deb)
names=$(for deb in "${debs[@]}"; do dpkg-deb -f "$deb" Package; done | sort | tr '\n' ' ')
[ "$names" = "folio-web folioset folioset-demo folioset-newsroom " ] || fail "packages: $names"
for deb in "${debs[@]}"; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$(basename "$deb"): version $(dpkg-deb -f "$deb" Version)"
  # Every file under /usr, the settings under /etc/folioset.
  outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -vE '^\./(usr|etc/folioset)(/|$)|^\./$|^\./etc/$' || true)
  [ -z "$outside" ] || fail "$(basename "$deb") installs outside /usr: $outside"
done
# What the host needs of the system is declared: its libraries (found by dpkg-shlibdeps), the ODBC
# driver, the dictionaries and fonts it sets text with.
depends=$(dpkg-deb -f "$build"/packages/folioset_*.deb Depends)
for needed in libpangocairo libcairo2 libodbc odbc-mariadb libhyphen hyphen-en-us fonts-liberation libstdc++6; do
  [[ "$depends" == *"$needed"* ]] || fail "folioset does not depend on $needed: $depends"
done
[[ "$(dpkg-deb -f "$build"/packages/folio-web_*.deb Depends)" == *libcivetweb* ]] || fail "folio-web does not depend on civetweb"
# dpkg finds every declared dependency satisfied here (the machine the tests run on has them all).
if [ "$(id -u)" = 0 ]; then
  dpkg --dry-run --install "${debs[@]}" > "$work/dpkg-dry-run.log" 2>&1 \
    || { cat "$work/dpkg-dry-run.log"; fail "dpkg would not install the packages here"; }
fi

root="$work/root"
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
[ -f "$root/etc/folioset/server.conf" ] || fail "no /etc/folioset/server.conf"
dpkg-deb -e "$build"/packages/folioset-newsroom_*.deb "$work/newsroom-control"
grep -qx /etc/folioset/server.conf "$work/newsroom-control/conffiles" || fail "server.conf is not a conffile"

# Every program: --version and --help, and its libraries from inside the root, never the build.
programs=("$root"/usr/bin/* "$root"/usr/lib/folioset/demo_photos)
[ "${#programs[@]}" -ge 5 ] || fail "programs: ${programs[*]}"
for program in "${programs[@]}"; do
  name=$(basename "$program")
  out=$("$program" --version) || fail "$name --version failed"
  [ "$out" = "$name (FolioSet) $version" ] || fail "$name --version says: $out"
  out=$("$program" --help) || fail "$name --help failed"
  [ "$(printf '%s\n' "$out" | wc -l)" -ge 2 ] || fail "$name --help says: $out"
  if [ "$(head -c 4 "$program" | tail -c 3)" = ELF ]; then
    if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -q "$build"; then fail "$name keeps the build's library path"; fi
    if ldd "$program" | grep -q 'not found'; then ldd "$program"; fail "$name misses a library"; fi
  fi
done
for module in "$root"/usr/lib/folioset/libfolioset.so; do
  readelf -d "$module" | grep -E 'R(UN)?PATH' | grep -q "$build" && fail "the plug-in keeps the build's library path"
  ldd "$module" | grep libfoliowin | grep -q "$root/usr/lib/folioset/libfoliowin.so" || { ldd "$module"; fail "the plug-in does not find libfoliowin.so beside it"; }
done

# Every command the installed help offers is installed: the cluster's script answers with its usage
# (status 2), not with a missing file (127).
status=0; "$root/usr/bin/folio-newsroom" cluster > "$work/cluster.out" 2>&1 || status=$?
[ $status = 2 ] && grep -q 'cluster.sh start DIR N' "$work/cluster.out" \
  || { cat "$work/cluster.out"; fail "folio-newsroom cluster: status $status"; }
# The installed route lays out a workstation with the page templates it opens pages from.
"$root/usr/bin/folioset-workstation" "$work/route-station" > "$work/route.out" 2>&1 \
  || { cat "$work/route.out"; fail "folioset-workstation"; }
ls "$work/route-station/c/folioset/templates/"*.lyd > /dev/null 2>&1 || fail "folioset-workstation laid out no templates"

# The installed browser server finds the installed host and plug-in (it stops on SIGTERM).
mkdir -p "$work/web-station" "$work/web-seats"
"$root/usr/bin/folio-web" --workstation "$work/web-station" --seats-dir "$work/web-seats" --port 0 \
  > "$work/web.out" 2>&1 &
web=$!
for _ in $(seq 50); do grep -q '^folio-web: open ' "$work/web.out" && break; kill -0 $web 2>/dev/null || break; sleep 0.1; done
kill -TERM $web 2>/dev/null || true
wait $web 2>/dev/null || true
grep -q '^folio-web: open ' "$work/web.out" || { cat "$work/web.out"; fail "the installed folio-web did not start"; }

# The scripted demo from the installed files; no path of the build or the source may show in it.
export FOLIO_DEMO_DIR="$work/demo"
status=0
(cd "$work" && PATH="$root/usr/bin:$PATH" folioset-demo --scripted) > "$work/demo.log" 2>&1 || status=$?
FOLIO_DB_HOST= bash "$root/usr/share/folioset/newsroom/db.sh" stop "$work/demo/db" >/dev/null 2>&1 || true
[ $status = 0 ] || { tail -30 "$work/demo.log"; fail "the installed demo failed ($status)"; }
grep -q 'dialog open 30000 "Login"' "$work/demo.log" || fail "the demo did not reach the login"
[ -s "$work/demo/workstation/c/folioset/page.png" ] || fail "the demo made no page picture"
stray=$(sed "s|$work||g" "$work/demo.log" | grep -e "$build" -e "$src" || true)
[ -z "$stray" ] || fail "the demo used the build or source tree: $stray"
echo "packages: ${names}installed into a scratch root; the scripted demo ran from there"
