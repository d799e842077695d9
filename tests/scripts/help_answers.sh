#!/usr/bin/env bash
# Every script of scripts/, newsroom/ and tests/support answers --help and -h with its opening
# comment and does nothing else. Each runs from a copy of those folders, with every program it could
# start replaced by one that only records the call: the copy's files stay as they were, no program
# is started, nothing goes to the error stream and the answer is 0.
#   help_answers.sh SOURCE_DIR WORK_DIR
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/help.sh" "$@"
set -euo pipefail
src=$1; work=$2
rm -rf "$work"; mkdir -p "$work/copy" "$work/stubs" "$work/cwd"
fail() { echo "FAIL: $*"; exit 1; }

mapfile -t scripts < <(git -C "$src" ls-files 'scripts/*.sh' 'newsroom/*.sh' 'tests/support/*.sh')
[ "${#scripts[@]}" -ge 8 ] || fail "only ${#scripts[@]} scripts found"
(cd "$src" && git ls-files -z scripts newsroom tests/support | xargs -0 cp --parents -t "$work/copy")

for program in cmake ctest make apt-get sudo dpkg dpkg-query mariadb mysql mysqld mariadbd \
  mariadb-install-db mysql_install_db mysqladmin isql python3 clang git curl; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$program" "$work" > "$work/stubs/$program"
  chmod +x "$work/stubs/$program"
done
snapshot() { find "$work/copy" "$work/cwd" -printf '%P %s %T@\n' | sort; }

for script in "${scripts[@]}"; do
  expected=$(sed -n '1{/^#!/d}; /^#/!q; s/^# \{0,1\}//p' "$src/$script" | head -1)
  [ -n "$expected" ] || fail "$script has no opening comment to answer with"
  for flag in --help -h; do
    before=$(snapshot)
    rc=0
    (cd "$work/cwd" && PATH="$work/stubs:$PATH" timeout 20 bash "$work/copy/$script" $flag \
      > "$work/out" 2> "$work/err") || rc=$?
    [ "$rc" = 0 ] || fail "$script $flag answered $rc: $(cat "$work/err")"
    [ "$(head -1 "$work/out")" = "$expected" ] || fail "$script $flag printed: $(head -3 "$work/out")"
    [ ! -s "$work/err" ] || fail "$script $flag wrote to the error stream: $(cat "$work/err")"
    [ ! -s "$work/calls" ] || fail "$script $flag started: $(cat "$work/calls")"
    [ "$(snapshot)" = "$before" ] || fail "$script $flag changed files: $(diff <(echo "$before") <(snapshot))"
  done
done
echo "help answers: ${#scripts[@]} scripts ok"
