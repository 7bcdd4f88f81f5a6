#!/usr/bin/env bash
# scripts/lab-session.sh's Wine warm-up against stand-ins for wine64 and the wineserver (Xvfb
# is the real one): a warm-up that fails is tried again, three times at most; a session whose
# warm-up fails every time runs nothing, ends with 2 and says whether the last try timed out or
# exited, with its code and what Wine wrote.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
command -v Xvfb >/dev/null && command -v xrandr >/dev/null || { echo "lab_session_setup: no Xvfb or xrandr"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# wine64: wineboot makes the prefix; the warm-up (`reg add ... Managed`) fails its first $LOSE
# tries the way $HOW says (exit: Wine's loader error and code 53; hang: no end); anything else
# succeeds. Every warm-up try is counted.
cat >"$dir/wine64" <<'W'
#!/usr/bin/env bash
case "$1 $*" in
  "wineboot "*) mkdir -p "$WINEPREFIX"; exit 0 ;;
  *Managed*)
    n=$(($(cat "$COUNT" 2>/dev/null || echo 0) + 1))
    echo $n >"$COUNT"
    if [ "$n" -le "$LOSE" ]; then
      [ "$HOW" = hang ] && exec sleep 60
      echo "wine: could not load kernel32.dll, status c0000135" >&2
      exit 53
    fi
    echo "The operation completed successfully." ;;
esac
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
export JX_WINE64=$dir/wine64 JX_WINESERVER=$dir/wineserver COUNT=$dir/count
export JX_SESSION_ROOT=$dir/sessions JX_WINE_SETUP_SECONDS=2

failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# lose, how, expected session code, expected tries, text the session's log must hold ("" none)
check() {
  rm -f "$COUNT"
  export LOSE=$1 HOW=$2
  out=$("$root/scripts/lab-session.sh" -- echo "the command ran" 2>"$dir/err")
  rc=$?
  tries=$(cat "$COUNT" 2>/dev/null || echo 0)
  ran=no
  [ "$out" = "the command ran" ] && ran=yes
  want_ran=no
  [ "$3" = 0 ] && want_ran=yes
  if [ "$rc" != "$3" ] || [ "$tries" != "$4" ] || [ "$ran" != "$want_ran" ]; then
    fail "lose=$1 $2: rc=$rc tries=$tries ran=$ran; stderr: $(cat "$dir/err")"
  fi
  [ -z "$5" ] || grep -qF -- "$5" "$dir/err" || fail "lose=$1 $2: no '$5' in: $(cat "$dir/err")"
  rm -rf "$JX_SESSION_ROOT"
}
check 0 exit 0 1 ""
check 2 exit 0 3 "Wine warm-up exited 53 (attempt 2 of 3); Wine wrote: wine: could not load kernel32.dll, status c0000135"
check 3 exit 2 3 "Wine warm-up exited 53 (attempt 3 of 3); Wine wrote: wine: could not load kernel32.dll"
check 3 hang 2 3 "Wine warm-up timed out after 2 s (attempt 3 of 3)"
grep -qF "Wine warm-up failed 3 times; nothing run" "$dir/err" || fail "the last failure is not summed up: $(cat "$dir/err")"
[ $failures = 0 ] && echo "lab_session_setup: all cases passed"
exit $failures
