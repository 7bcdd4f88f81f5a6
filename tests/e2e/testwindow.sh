#!/usr/bin/env bash
# Runs `jx.exe testwindow PNP` inside the current lab session with the pilot as its user: the
# target window in the middle of the target display is black until start is pressed, white
# after it; the dialog stays open until it is closed, and the run ends with code 1. The target
# display is the monitor the lab's meter is aimed at (without a meter, its first monitor), and
# its centre is read on the session's screen: monitor n of Windows' order spans 1280 * n to
# 1280 * (n + 1) - 1 (scripts/lab-session.sh --screens).
# usage: testwindow.sh JX_EXE PILOT_EXE LABCHECK_EXE
set -u
jx=${1:?usage: testwindow.sh JX_EXE PILOT_EXE LABCHECK_EXE}
pilot=${2:?}
labcheck=${3:?}
wine=${JX_WINE64:?run inside scripts/lab-session.sh}
: "${JX_LAB_FILE:?run inside scripts/lab-session.sh --lab FILE}"

fail() { echo "testwindow.sh: FAIL: $*" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lab-console.sh"
# labcheck's notes (such as "no meter names a monitor") are shown only when it fails; the
# runner's retries always.
notes="$JX_SESSION_DIR/labcheck-testwindow.err"
ask_labcheck() {
  lab_console 60 "$labcheck" "$1" "$JX_LAB_FILE" 2>"$notes"
  local rc=$?
  grep '^lab-console:' "$notes" >&2
  return $rc
}
pnp=$(ask_labcheck pnp)
[ -n "$pnp" ] || fail "the lab names no metered monitor: $(cat "$notes")"
screen=$(ask_labcheck screen)
[[ "$screen" =~ ^[0-9]+$ ]] || fail "labcheck names no screen of monitor $pnp ('$screen'): $(cat "$notes")"
at_x=$((1280 * screen + 640))
at_y=512
# The colour the pilot reads at the centre of the target monitor, as RRGGBB.
centre() {
  timeout 60 "$wine" "$pilot" pixel "$at_x" "$at_y" </dev/null 2>/dev/null | tr -d '\r' | awk '/^pixel/ {print $4}'
}

"$wine" "$jx" testwindow "$pnp" >"$JX_SESSION_DIR/jx-testwindow.out" 2>&1 </dev/null &
jx_pid=$!
timeout 120 "$wine" "$pilot" --timeout 60000 wait </dev/null >/dev/null 2>&1 || fail "no \"Jaxora\" window"
before=$(centre)
[ -n "$before" ] || fail "the pilot read no pixel"
[ "$before" != FFFFFF ] || fail "the target is white before start was pressed"

timeout 60 "$wine" "$pilot" click 1001 </dev/null >/dev/null 2>&1 || fail "could not press start"
after=""
for _ in $(seq 1 50); do
  after=$(centre)
  [ "$after" = FFFFFF ] && break
  sleep 0.1
done
[ "$after" = FFFFFF ] || fail "the target is $after after start, expected FFFFFF"
kill -0 "$jx_pid" 2>/dev/null || fail "the dialog closed by itself"

timeout 60 "$wine" "$pilot" close </dev/null >/dev/null 2>&1 || fail "could not close the dialog"
for _ in $(seq 1 200); do kill -0 "$jx_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$jx_pid" 2>/dev/null && { kill "$jx_pid"; fail "jx.exe testwindow did not end"; }
wait "$jx_pid"
rc=$?
[ "$rc" = 1 ] || fail "jx.exe testwindow exited $rc, expected 1"
echo "testwindow.sh: $pnp black $before before start, white after, at $at_x,$at_y; exit $rc"
