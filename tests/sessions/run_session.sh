#!/usr/bin/env bash
# Runs one session scenario: a fresh workstation root, the scenario's settings (NAME.ini, when
# present, replaces the workstation's settings file), layouthost with the plug-in, and a comparison
# of the transcript with NAME.expected (when present). Extra layouthost options may follow.
# SESSION_DRIVER, when set, is a program run in front of layouthost with the same words (the serve
# replay driver).
# A scenario whose settings name a data source starting with "t_" changes the newsroom's data: it
# gets that database of its own, made afresh from the demo newsroom on a pinned clock (the work
# day 2026-12-05).
#   run_session.sh BUILD_DIR SCENARIO_DIR NAME [layouthost options...]
set -euo pipefail
build=$1; dir=$2; name=$3; shift 3
root="$build/sessions/$name"
rm -rf "$root"
mkdir -p "$root/c/WINDOWS/system32/LayoutINI"
if [ -f "$dir/$name.ini" ]; then
  cp "$dir/$name.ini" "$root/c/WINDOWS/system32/LayoutINI/KqVmrDezu_Flow.ini"
fi
# The demo editions' page templates, where the workstation's settings look for them.
mkdir -p "$root/c/folioset/templates"
cp "$(dirname "$0")/../../newsroom/templates/"*.lyd "$root/c/folioset/templates/"
# Scenario files (pictures, tagged text, templates) are reachable as c:\scenario\...
mkdir -p "$root/c/scenario"
if [ -d "$dir/files" ]; then cp -r "$dir/files/." "$root/c/scenario/"; fi
dsn=$(sed -n 's/^DSN=\(t_[A-Za-z0-9_]*\).*/\1/p' "$dir/$name.ini" 2>/dev/null | head -n1 || true)
if [ -n "$dsn" ]; then
  "$NEWSROOM_DB_SCRIPT" newdb "$NEWSROOM_DB_DIR" "$dsn" --demo --clock '2026-12-05 10:00:00' >/dev/null
fi
status=0
${SESSION_DRIVER:+"$SESSION_DRIVER"} "$build/layouthost" --plugin "$build/libfolioset.so" --root "$root" "$@" run "$dir/$name.session" \
  > "$root/transcript.txt" 2>&1 || status=$?
cat "$root/transcript.txt"
if [ $status -ne 0 ]; then
  echo "session $name: layouthost exited $status"
  exit 1
fi
if [ -f "$dir/$name.expected" ]; then
  if ! diff -u "$dir/$name.expected" <(grep -v '^workstation prepared' "$root/transcript.txt"); then
    echo "session $name: transcript differs from $name.expected"
    exit 1
  fi
fi
