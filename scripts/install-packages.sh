#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet (quiet, and only when
# something is missing). Used by setup.sh and sanitize.sh.
#   bash scripts/install-packages.sh WHO PACKAGE...
. "$(dirname "${BASH_SOURCE[0]}")/help.sh" "$@"
set -euo pipefail
who="$1"
shift
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$who: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi
