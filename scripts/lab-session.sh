#!/usr/bin/env bash
# Runs one command inside a fresh Wine session:
#   its own WINEPREFIX, wineboot, Xvfb on a free display, a persistent wineserver, a warm-up
#   program, the optional fixture step, the command, then shut-down of exactly the wineserver
#   and Xvfb it started, whatever the command's outcome.
#
# usage: scripts/lab-session.sh [--screens N] [--lab FILE] [--fixture 'CMD'] [--keep] -- command [args...]
#   --screens N   N monitors of 1280x1024 side by side, 1 to 9 (Windows then shows \\.\DISPLAY1
#                 at 0,0, \\.\DISPLAY2 at 1280,0, ...): one Xvfb screen that wide, split into
#                 RandR monitors, which Wine reads through Xinerama with its RandR use off
#   --lab FILE    lab file for the stand-ins; its fixture is written after the warm-up
#   --fixture CMD a shell command run inside the session before the command
#   --keep        keep the prefix folder afterwards (it is removed by default)
# JX_WINE_SETUP_SECONDS bounds each try of the session's Wine set-up programs (default 120),
# JX_SERVICE_START_SECONDS each try of the display service's start (default 60).
# The command sees WINEPREFIX, DISPLAY, JX_WINE64, JX_SESSION_DIR and, with --lab, JX_LAB
# (Unix path) and JX_LAB_FILE (the same file as a Windows path).
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
screens=1
lab=""
fixture=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screens) screens=$2; shift 2 ;;
    --lab) lab=$2; shift 2 ;;
    --fixture) fixture=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "lab-session: no command given" >&2
  exit 2
fi

WINE64=${JX_WINE64:-/usr/lib/wine/wine64}
WINESERVER=${JX_WINESERVER:-/usr/lib/wine/wineserver}
if ! [[ "$screens" =~ ^[1-9]$ ]]; then
  echo "lab-session: --screens takes 1 to 9" >&2
  exit 2
fi
for tool in "$WINE64" "$WINESERVER" "$(command -v Xvfb || true)" "$(command -v xrandr || true)"; do
  if [ -z "$tool" ] || [ ! -x "$tool" ]; then
    echo "lab-session: missing Wine, Xvfb or xrandr (run scripts/setup.sh)" >&2
    exit 2
  fi
done

base=${JX_SESSION_ROOT:-$root/build/sessions}
mkdir -p "$base"
session=$(mktemp -d "$base/session.XXXXXX")
export WINEPREFIX="$session/prefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
export JX_WINE64="$WINE64"
export JX_SESSION_DIR="$session"
# A session started inside another one (the end-to-end scenarios run under ctest in a session)
# inherits the outer session's DISPLAY: until the Xvfb below is up, no program of this session
# may open a window there, over what the outer session's tests read from the screen.
unset DISPLAY

xvfb_pid=""
server_pid=""
log() { echo "lab-session: $*" >&2; }

# How a bounded program ended, for a report: "timed out after SECONDS s" (timeout's 124, or 137
# once it had to kill) or "exited RC".
#   ending RC SECONDS
ending() {
  if [ "$1" = 124 ] || [ "$1" = 137 ]; then echo "timed out after $2 s"; else echo "exited $1"; fi
}
# The last 20 lines a program wrote to FILE, on one line, without carriage returns or empty lines.
#   last_lines FILE
last_lines() {
  local said
  said=$(tr -d '\r' <"$1" 2>/dev/null | grep -v '^[[:space:]]*$' | tail -n 20 | tr '\n' ' ')
  echo "${said:-nothing}"
}

# A Wine program the session's set-up needs: under a heavy load Wine now and then loses such a
# start, so one that fails is tried again, three times at most, as scripts/lab-console.sh
# retries a start that wrote nothing. Each try is bounded; each failed one is reported, timed
# out or exited with its code, with the last lines the program wrote (Wine's error messages are
# on for these runs). The last try's output stays in the session's LOG, and a session that
# cannot be set up is kept, so it can be read there.
#   wine_tries WHAT SECONDS LOG WRITER WINE-ARGUMENTS...    (WRITER: who wrote, for the report)
wine_tries() {
  local what=$1 seconds=$2 out=$session/$3 writer=$4 attempt rc
  shift 4
  for attempt in 1 2 3; do
    WINEDEBUG="$WINEDEBUG,err+all" timeout -k 10 "$seconds" "$WINE64" "$@" >"$out" 2>&1 </dev/null
    rc=$?
    [ "$rc" != 0 ] || return 0
    log "$what $(ending "$rc" "$seconds") (attempt $attempt of 3); $writer wrote: $(last_lines "$out")"
  done
  return 1
}

# The session's own Wine set-up programs (`reg add KEY /v NAME ... /f`), in wine-setup.log.
#   wine_setup WHAT REG-ADD-ARGUMENTS...
wine_setup_seconds=${JX_WINE_SETUP_SECONDS:-120}
wine_setup() {
  local what=$1
  shift
  wine_tries "$what" "$wine_setup_seconds" wine-setup.log Wine reg add "$@" /f
}

service_labctl=""
cleanup() {
  # The display service stand-in, when this session started it, is stopped through the service
  # manager before the server goes.
  if [ -n "$service_labctl" ]; then
    timeout 30 "$WINE64" "$service_labctl" service stop </dev/null >/dev/null 2>&1 ||
      log "the display service did not stop"
  fi
  if [ -n "$server_pid" ]; then
    timeout 20 "$WINESERVER" -k >/dev/null 2>&1
    for _ in $(seq 1 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    for _ in $(seq 1 30); do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if [ "$keep" = 0 ]; then rm -rf "$session"; else log "kept $session"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# 1. A fresh prefix. wineboot starts a wineserver of its own; wait until it is gone so the
#    persistent one below is ours.
# A prefix set-up that fails under load ("could not load kernel32.dll" was seen once) is
# started again from scratch, once.
booted=0
for attempt in 1 2; do
  if timeout 180 "$WINE64" wineboot -i >"$session/wineboot.log" 2>&1 </dev/null; then
    booted=1; break
  fi
  log "wineboot attempt $attempt failed (see $session/wineboot.log)"
  timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  timeout 60 "$WINESERVER" -w >/dev/null 2>&1
  rm -rf "$WINEPREFIX"
done
[ "$booted" = 1 ] || { log "wineboot failed twice"; keep=1; exit 2; }
timeout 60 "$WINESERVER" -w >/dev/null 2>&1

# 2. Xvfb, 24 bits per pixel, on a display number it picks itself: it takes the first free
#    one and writes it to fd 3 once it accepts connections, so sessions starting at the same
#    time never share a display.
#    Several monitors share one screen, as wide as all of them.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "$((1280 * screens))x1024x24" \
  3>"$session/display" >"$session/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
display=""
for _ in $(seq 1 600); do
  # The number is complete with its newline.
  if [ "$(wc -l <"$session/display")" -ge 1 ]; then display=$(head -n 1 "$session/display"); break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$display" ]; then
  log "Xvfb did not come up (see $session/xvfb.log)"; keep=1; exit 2
fi
export DISPLAY=":$display"
# 2b. The monitors of a wider screen, left to right, as RandR 1.5 monitors: the first takes over
#     the screen's output, the others have none. Wine's RandR code ignores such monitors, but
#     Xvfb (with its own Xinerama off) answers Xinerama queries with them, and Wine reads those
#     once its RandR use is off (below). Xvfb's +xinerama would put each -screen at 0,0 instead.
if [ "$screens" -gt 1 ]; then
  for i in $(seq 0 $((screens - 1))); do
    output=none
    [ "$i" = 0 ] && output=screen
    xrandr --setmonitor "jx$i" "1280/339x1024/271+$((1280 * i))+0" "$output" >>"$session/xvfb.log" 2>&1 ||
      { log "xrandr could not set monitor $i (see $session/xvfb.log)"; keep=1; exit 2; }
  done
  monitors=$(xrandr --listmonitors 2>/dev/null | sed -n 's/^Monitors: //p')
  [ "$monitors" = "$screens" ] ||
    { log "the X screen shows ${monitors:-no} monitors, not $screens"; keep=1; exit 2; }
fi

# 3. A persistent wineserver in the foreground of its own process group, so we know its pid.
setsid "$WINESERVER" -f -p >/dev/null 2>&1 </dev/null &
server_pid=$!
read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
server_dir=$(printf 'server-%x-%x' "$dev" "$ino")
socket=""
for _ in $(seq 1 100); do
  socket=$(ls -d /tmp/.wine-"$(id -u)"/"$server_dir"/socket /tmp/wine-*/"$server_dir"/socket 2>/dev/null | head -1)
  [ -n "$socket" ] && [ -S "$socket" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$socket" ] && [ -S "$socket" ] || { log "the wineserver did not start"; exit 2; }
if [ "$screens" -gt 1 ]; then
  # Wine sets up its displays when the server's first program starts, so the setting that makes
  # it read the Xinerama screens goes into the prefix before the server we keep.
  wine_setup "the setting of UseXRandR" 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N ||
    { log "Wine could not be set to read the Xinerama screens; nothing run"; keep=1; exit 2; }
  timeout 20 "$WINESERVER" -k >/dev/null 2>&1
  wait "$server_pid" 2>/dev/null
  setsid "$WINESERVER" -f -p >/dev/null 2>&1 </dev/null &
  server_pid=$!
  for _ in $(seq 1 100); do
    [ -n "$socket" ] && [ -S "$socket" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.05
  done
fi

# 4. Warm-up: the first program of a server starts the Wine services; keep them off our pipes.
#    It also makes the X11 driver leave window management alone: without a window manager
#    (Xvfb has none) Wine waits about 2 s at every hide of a managed window.
wine_setup "Wine warm-up" 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N ||
  { log "Wine warm-up failed 3 times; nothing run"; keep=1; exit 2; }

# 5. Fixtures.
# Each try of `labctl service start`: labctl itself waits up to 15 s for each of the service's
# states, over its own three starts.
service_start_seconds=${JX_SERVICE_START_SECONDS:-60}
# scripts/lab-fixture.sh bounds `labctl fixture` at this, named in the report of one that ran out.
lab_fixture_seconds=120
if [ -n "$lab" ]; then
  export JX_LAB=$(cd "$(dirname "$lab")" && pwd)/$(basename "$lab")
  export JX_LAB_FILE="Z:${JX_LAB//\//\\}"
  if [ -x "$here/lab-fixture.sh" ]; then
    # What the fixture step writes to its error output (labctl's own error text on a failure)
    # is kept in lab-fixture.log; its bound on labctl is lab-fixture.sh's own.
    "$here/lab-fixture.sh" "$JX_LAB" 2>"$session/lab-fixture.log"
    rc=$?
    if [ "$rc" != 0 ]; then
      log "lab fixture failed for $lab: $(ending "$rc" "$lab_fixture_seconds");" \
        "labctl wrote: $(last_lines "$session/lab-fixture.log")"
      keep=1; exit 2
    fi
    cat "$session/lab-fixture.log" >&2
    # A lab with a display service has it registered now; it runs for the whole command.
    labctl=${JX_LABCTL:-$root/build/win64/sim/labctl/labctl.exe}
    service_labctl=$labctl
    wine_tries "the display service start" "$service_start_seconds" service-start.log labctl \
      "$labctl" service start ||
      { log "the display service did not start after 3 tries; nothing run"; keep=1; exit 2; }
  fi
fi
if [ -n "$fixture" ]; then
  bash -c "$fixture" || { log "fixture step failed: $fixture"; exit 2; }
fi

# 6. The command.
"$@"
rc=$?
exit $rc
