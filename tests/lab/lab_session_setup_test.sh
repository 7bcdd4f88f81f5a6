#!/usr/bin/env bash
# scripts/lab-session.sh's set-up against stand-ins for wine64, the wineserver and labctl (Xvfb
# is the real one). The Wine warm-up and the display service's start (`labctl service start`)
# that fail are tried again, three times at most; a session whose step fails every time runs
# nothing, ends with 2, says for each try whether it timed out or exited, with its code and
# what the program wrote, and is kept with the last try's log. The lab fixture step is tried
# once; its failure says the same of it.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v Xvfb >/dev/null && command -v xrandr >/dev/null || { echo "lab_session_setup: no Xvfb or xrandr"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# wine64: wineboot makes the prefix; the step named $STEP (warmup: `reg add ... Managed`,
# fixture: `labctl fixture LAB`, service: `labctl service start`) fails its first $LOSE tries
# the way $HOW says (exit: the step's own error and code; hang: no end); anything else
# succeeds. Every try of $STEP is counted.
cat >"$dir/wine64" <<'W'
#!/usr/bin/env bash
step=other
case "$1 $*" in
  "wineboot "*) mkdir -p "$WINEPREFIX"; exit 0 ;;
  *Managed*) step=warmup ;;
  *" fixture "*) step=fixture ;;
  *"service start"*) step=service ;;
esac
[ "$step" = "$STEP" ] || exit 0
n=$(($(cat "$COUNT" 2>/dev/null || echo 0) + 1))
echo $n >"$COUNT"
if [ "$n" -le "$LOSE" ]; then
  [ "$HOW" = hang ] && exec sleep 60
  case $step in
    warmup) echo "wine: could not load kernel32.dll, status c0000135" >&2; exit 53 ;;
    fixture) echo "labctl: fixture for $3 failed: creating HKLM\\SYSTEM failed (error 5)" >&2; exit 1 ;;
    service) echo "labctl: starting HvoService failed (error 1053)" >&2; exit 1 ;;
  esac
fi
echo "The operation completed successfully."
exit 0
W
# wineserver: -f -p serves a socket where lab-session.sh looks for it until it is killed; -k
# ends that one; -w returns.
cat >"$dir/wineserver" <<'S'
#!/usr/bin/env bash
read -r dev ino < <(stat -c '%d %i' "$WINEPREFIX")
sockdir=/tmp/.wine-$(id -u)/$(printf 'server-%x-%x' "$dev" "$ino")
case "$*" in
  "-f -p")
    mkdir -p "$sockdir" && echo $$ >"$WINEPREFIX/.server-pid"
    exec python3 -S -c 'import socket, sys, time; s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); time.sleep(600)' "$sockdir/socket" ;;
  -k)
    kill "$(cat "$WINEPREFIX/.server-pid" 2>/dev/null)" 2>/dev/null
    rm -rf "$sockdir" ;;
esac
exit 0
S
chmod +x "$dir/wine64" "$dir/wineserver"
# labctl.exe only has to be there: wine64 above plays it. The lab file is never read.
touch "$dir/labctl.exe"
lab=$dir/lab.json
echo '{}' >"$lab"
export JX_WINE64=$dir/wine64 JX_WINESERVER=$dir/wineserver JX_LABCTL=$dir/labctl.exe COUNT=$dir/count
export JX_SESSION_ROOT=$dir/sessions JX_WINE_SETUP_SECONDS=2 JX_SERVICE_START_SECONDS=2

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# A session that failed is kept, and only then: the one session folder left, with LOG holding
# WANT ("" anything, even nothing).
#   check_kept CASE LOG WANT
check_kept() {
  local kept
  kept=$(ls -d "$JX_SESSION_ROOT"/session.* 2>/dev/null)
  if [ -z "$2" ]; then
    [ -z "$kept" ] || fail "$1: a session that ran was kept: $kept"
  elif [ "$(wc -l <<<"$kept")" != 1 ] || [ ! -d "$kept" ]; then
    fail "$1: not one session kept: ${kept:-none}"
  else
    grep -qF "kept $kept" "$dir/err" || fail "$1: the kept $kept is not named in: $(cat "$dir/err")"
    if [ ! -f "$kept/$2" ]; then
      fail "$1: the kept session has no $2"
    elif [ -n "$3" ] && ! grep -qF -- "$3" "$kept/$2"; then
      fail "$1: no '$3' in the kept $2: $(cat "$kept/$2")"
    fi
  fi
}
# step, lose, how, expected session code, expected tries, texts the session's error output must
# hold (separated by '|'; "" none), the log the kept session holds ("" none kept) with what
# it must hold
check() {
  local case="$1 lose=$2 $3" text
  rm -f "$COUNT"
  export STEP=$1 LOSE=$2 HOW=$3
  out=$("$root/scripts/lab-session.sh" --lab "$lab" -- echo "the command ran" 2>"$dir/err")
  rc=$?
  tries=$(cat "$COUNT" 2>/dev/null || echo 0)
  ran=no
  [ "$out" = "the command ran" ] && ran=yes
  want_ran=no
  [ "$4" = 0 ] && want_ran=yes
  if [ "$rc" != "$4" ] || [ "$tries" != "$5" ] || [ "$ran" != "$want_ran" ]; then
    fail "$case: rc=$rc tries=$tries ran=$ran; stderr: $(cat "$dir/err")"
  fi
  IFS='|' read -ra texts <<<"$6"
  for text in "${texts[@]}"; do
    grep -qF -- "$text" "$dir/err" || fail "$case: no '$text' in: $(cat "$dir/err")"
  done
  check_kept "$case" "${7:-}" "${8:-}"
  rm -rf "$JX_SESSION_ROOT"
}

check warmup 0 exit 0 1 "" ""
check warmup 2 exit 0 3 "Wine warm-up exited 53 (attempt 2 of 3); Wine wrote: wine: could not load kernel32.dll, status c0000135" ""
check warmup 3 exit 2 3 "Wine warm-up exited 53 (attempt 3 of 3); Wine wrote: wine: could not load kernel32.dll|Wine warm-up failed 3 times; nothing run" \
  wine-setup.log "could not load kernel32.dll"
check warmup 3 hang 2 3 "Wine warm-up timed out after 2 s (attempt 3 of 3)" wine-setup.log ""
check service 0 exit 0 1 "" ""
check service 2 exit 0 3 "the display service start exited 1 (attempt 1 of 3); labctl wrote: labctl: starting HvoService failed (error 1053)|(attempt 2 of 3)" ""
check service 3 exit 2 3 "the display service start exited 1 (attempt 3 of 3); labctl wrote: labctl: starting HvoService failed (error 1053)|the display service did not start after 3 tries; nothing run" \
  service-start.log "labctl: starting HvoService failed (error 1053)"
check service 3 hang 2 3 "the display service start timed out after 2 s (attempt 3 of 3); labctl wrote: nothing" service-start.log ""
check fixture 1 exit 2 1 "lab fixture failed for $lab: exited 1; labctl wrote: labctl: fixture for Z:${lab//\//\\} failed: creating HKLM\\SYSTEM failed (error 5)" \
  lab-fixture.log "creating HKLM\\SYSTEM failed (error 5)"
[ $failures = 0 ] && echo "lab_session_setup: all cases passed"
exit $failures
