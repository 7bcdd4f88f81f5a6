#!/usr/bin/env bash
# Inside a lab session: runs `jx.exe enum`, then `jx.exe collect PNP` with the pilot pressing
# start (control 1001) and waiting until the dialog closes by itself, as a calibration suite and
# its user would. The pilot starts first and waits for the dialog. Prints what happened as
# key=value lines:
#   pnp=...  enum_exit=N  collect_exit=N  pilot_exit=N  collect_ms=N  click_ms=N
#   second_exit=N  second_wrote=nothing|WHAT   (with --second)
# (click_ms: the moment of the start click in Unix milliseconds, as the pilot printed it) and
# keeps the programs' output in the session folder. A program that did not run has no line.
# Exits 0 when both runs ended (whatever their codes), 1 when the pilot failed or jx.exe did
# not end, 2 when the lab names no monitor to collect on (enum has run then).
# usage: scripts/lab-collect.sh [--pnp ID] [--cal-type VALUE] [--build DIR] [--jx EXE] [--pilot EXE]
#                               [--labcheck EXE] [--second MODE]
#   --pnp ID        the PnP id for "collect" (default: the monitor the lab's meter is aimed at)
#   --cal-type V    the third argument of "collect", the calibration type as written (default none)
#   --build DIR     the win64 build folder the programs come from (default build/win64)
#   --jx, --pilot, --labcheck EXE   one program from elsewhere
#   --second MODE   once the collect dialog shows, and before start is pressed, run a second
#                   `jx.exe MODE PNP` to its end; second_wrote lists what changed meanwhile
#                   in the application key and the output folder ("nothing" when nothing did)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build/win64
pnp="" jx="" pilot="" labcheck="" second=""
cal_type=()
while [ $# -gt 0 ]; do
  case "$1" in
    --pnp) pnp=$2; shift 2 ;;
    --cal-type) cal_type=("$2"); shift 2 ;;
    --build) build=$2; shift 2 ;;
    --jx) jx=$2; shift 2 ;;
    --pilot) pilot=$2; shift 2 ;;
    --labcheck) labcheck=$2; shift 2 ;;
    --second) second=$2; shift 2 ;;
    *) echo "lab-collect: unknown option $1" >&2; exit 2 ;;
  esac
done
wine=${JX_WINE64:?lab-collect: run inside scripts/lab-session.sh}
. "$here/lab-console.sh"
: "${JX_LAB_FILE:?lab-collect: run inside scripts/lab-session.sh --lab FILE}"
jx=${jx:-$build/app/jx.exe}
pilot=${pilot:-$build/sim/pilot/pilot.exe}
labcheck=${labcheck:-$build/sim/labcheck/labcheck.exe}
for f in "$jx" "$pilot" "$labcheck"; do
  [ -f "$f" ] || { echo "lab-collect: $f is missing (scripts/build.sh win64 builds it)" >&2; exit 2; }
done

if [ -z "$pnp" ]; then
  # The metered monitor, or without a meter the lab's first monitor.
  pnp=$(lab_console 60 "$labcheck" pnp "$JX_LAB_FILE" 2>"$JX_SESSION_DIR/labcheck-pnp.err")
fi
[ -z "$pnp" ] || echo "pnp=$pnp"

timeout 120 "$wine" "$jx" enum >"$JX_SESSION_DIR/jx-enum.out" 2>&1 </dev/null
echo "enum_exit=$?"
if [ -z "$pnp" ]; then
  echo "lab-collect: the lab has no monitor to collect on; collect was not run" >&2
  sed 's/^/lab-collect: /' "$JX_SESSION_DIR/labcheck-pnp.err" >&2
  exit 2
fi

# What a run leaves for its caller: the application key's values and the output folder's files.
results_snapshot() {
  timeout 60 "$wine" reg query 'HKCU\Software\Halvern Optics\JX' 2>&1 </dev/null | tr -d '\r'
  find "$WINEPREFIX/drive_c/ProgramData/Halvern Optics" -printf '%p %y %s %T@\n' 2>/dev/null | sort
}

# The second run, while the first one's dialog is up.
run_second() {
  local before after
  before=$(results_snapshot)
  timeout 120 "$wine" "$jx" "$second" "$pnp" >"$JX_SESSION_DIR/jx-second.out" 2>&1 </dev/null
  echo "second_exit=$?"
  after=$(results_snapshot)
  if [ "$before" = "$after" ]; then
    echo "second_wrote=nothing"
  else
    echo "second_wrote=$(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | tr '\n' ' ')"
  fi
}

# The pilot first, so it is already watching when the dialog shows.
pilot_steps=(wait click 1001 gone)
[ -z "$second" ] || pilot_steps=(wait)
timeout 200 "$wine" "$pilot" --timeout 120000 "${pilot_steps[@]}" >"$JX_SESSION_DIR/pilot.out" 2>&1 </dev/null &
pilot_pid=$!
start=$(date +%s%N)
"$wine" "$jx" collect "$pnp" "${cal_type[@]}" >"$JX_SESSION_DIR/jx-collect.out" 2>&1 </dev/null &
jx_pid=$!
wait "$pilot_pid"
pilot_rc=$?
if [ -n "$second" ] && [ "$pilot_rc" = 0 ]; then
  run_second
  timeout 200 "$wine" "$pilot" --timeout 120000 click 1001 gone >>"$JX_SESSION_DIR/pilot.out" 2>&1 </dev/null
  pilot_rc=$?
fi
click=$(tr -d '\r' <"$JX_SESSION_DIR/pilot.out" | sed -n 's/^pilot: clicked 1001 at \([0-9]*\)$/\1/p')
[ -z "$click" ] || echo "click_ms=$click"
for _ in $(seq 1 600); do kill -0 "$jx_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$jx_pid" 2>/dev/null; then
  kill "$jx_pid" 2>/dev/null
  wait "$jx_pid" 2>/dev/null
  echo "pilot_exit=$pilot_rc"
  echo "lab-collect: jx.exe collect did not end; pilot: $(tr -d '\r' <"$JX_SESSION_DIR/pilot.out")" >&2
  exit 1
fi
wait "$jx_pid"
rc=$?
end=$(date +%s%N)
echo "collect_exit=$rc"
echo "pilot_exit=$pilot_rc"
echo "collect_ms=$(((end - start) / 1000000))"
if [ "$pilot_rc" != 0 ]; then
  echo "lab-collect: pilot: $(tr -d '\r' <"$JX_SESSION_DIR/pilot.out")" >&2
  exit 1
fi
exit 0
