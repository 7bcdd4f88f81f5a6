#!/usr/bin/env bash
# Runs screenprobe inside the current lab session and checks the monitors Windows shows against
# the session's screens, side by side from 0,0: one line per monitor with the device name and
# rectangle, and each monitor's pixel read back in the colour the probe painted there.
# usage: screen_probe_test.sh SCREENPROBE_EXE SCREENS
set -u
probe=${1:?usage: screen_probe_test.sh SCREENPROBE_EXE SCREENS}
screens=${2:?}
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lab-console.sh"
out=$(lab_console 180 "$probe" --timeout 60000)
rc=$?
printf '%s\n' "$out"
want=""
for ((i = 0; i < screens; i++)); do
  primary=""
  [ "$i" = 0 ] && primary=" primary"
  want+="monitor $i \\\\.\\DISPLAY$((i + 1)) $((i * 1280)),0 1280x1024$primary"$'\n'
done
got=$(printf '%s\n' "$out" | grep '^monitor ')$'\n'
failures=0
if [ "$got" != "$want" ]; then
  echo "FAIL: the monitors Windows shows; wanted:"
  printf '%s' "$want"
  failures=$((failures + 1))
fi
read_back=$(printf '%s\n' "$out" | awk '/^pixel / && $4 == $6 {n++} END {print n + 0}')
if [ "$rc" != 0 ] || [ "$read_back" != "$screens" ]; then
  echo "FAIL: screenprobe exited $rc, $read_back of $screens monitors read their colour back"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] && echo "screen probe: $screens monitors side by side, each read back"
exit $((failures > 0))
