#!/usr/bin/env bash
# lab_console (scripts/lab-console.sh) against a stand-in for wine64 that loses the first starts
# of a program: the run is tried again until the program writes something, at most three times,
# and its output, error output and exit code come through.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lab-console.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The stand-in: the first $LOSE starts print nothing and exit 5; later ones run the "program".
cat >"$dir/wine" <<'W'
#!/usr/bin/env bash
n=$(($(cat "$COUNT" 2>/dev/null || echo 0) + 1))
echo $n >"$COUNT"
[ "$n" -gt "$LOSE" ] || exit 5
printf 'EIZ2347\r\n'
echo "labcheck: note" >&2
exit 1
W
chmod +x "$dir/wine"
export JX_WINE64=$dir/wine COUNT=$dir/count
failures=0
check() {  # lose, expected starts, expected stdout, expected rc
  rm -f "$COUNT"
  export LOSE=$1
  out=$(lab_console 10 labcheck.exe pnp lab.json 2>"$dir/err")
  rc=$?
  starts=$(cat "$COUNT")
  if [ "$starts" != "$2" ] || [ "$out" != "$3" ] || [ "$rc" != "$4" ]; then
    echo "FAIL lose=$1: starts=$starts out='$out' rc=$rc; stderr: $(cat "$dir/err")"
    failures=$((failures + 1))
  fi
}
check 0 1 EIZ2347 1  # the first start runs: once, the program's own code
check 2 3 EIZ2347 1  # two lost starts, the third runs
check 5 3 "" 5       # every start lost: three tries, the stand-in's code
grep -q 'wrote nothing and exited 5 (attempt 3 of 3)' "$dir/err" || { echo "FAIL: attempts not reported"; failures=$((failures + 1)); }
[ $failures = 0 ] && echo "lab_console: all cases passed"
exit $failures
