#!/usr/bin/env bash
# Runs the whole fault matrix (tests/e2e/fault-matrix.table): every row on every lab, each in
# a lab session of its own, including the rows CTest leaves to the first lab. Prints one line
# per row and lab ("PASS" or "FAIL", the seconds it took) and the count; the output of each
# run is kept in build/fault-matrix/LAB-ROW.log.
# usage: scripts/fault-matrix.sh [-j JOBS] [--build DIR] [LAB...]
#   -j JOBS      runs at once (default 1); each is one Wine session
#   --build DIR  the win64 build folder the programs come from (default build/win64;
#                scripts/build.sh win64 builds them)
#   LAB          only these labs of the table (default all)
# Exits 0 when every run held, 1 when one failed, 2 on bad usage or missing programs.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
table=$root/tests/e2e/fault-matrix.table
build=$root/build/win64
jobs=1
labs=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    -*) echo "fault-matrix: unknown option $1" >&2; exit 2 ;;
    *) labs+=("$1"); shift ;;
  esac
done
programs=("$build/app/jx.exe" "$build/sim/pilot/pilot.exe" "$build/sim/labcheck/labcheck.exe")
for f in "${programs[@]}"; do
  [ -f "$f" ] || { echo "fault-matrix: $f is missing (scripts/build.sh win64 builds it)" >&2; exit 2; }
done
[ ${#labs[@]} -gt 0 ] || mapfile -t labs < <(awk '$1 == "lab" {print $2}' "$table")
mapfile -t rows < <(awk -F'|' '/^[a-z0-9_]+ *[|]/ {n = $1; gsub(/[[:space:]]/, "", n); print n}' "$table")
logs=$root/build/fault-matrix
mkdir -p "$logs"

run_one() {
  local lab=$1 row=$2 start rc verdict
  start=$(date +%s)
  "$root/tests/e2e/fault-row.sh" "${programs[@]}" "$table" "$lab" "$row" >"$logs/$lab-$row.log" 2>&1
  rc=$?
  verdict=PASS
  [ "$rc" = 0 ] || verdict=FAIL
  printf '%s %-8s %-22s %4ss\n' "$verdict" "$lab" "$row" "$(($(date +%s) - start))"
}

start=$(date +%s)
results=$(
  for lab in "${labs[@]}"; do
    for row in "${rows[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
      run_one "$lab" "$row" &
    done
  done
  wait
)
echo "$results"
failed=$(echo "$results" | grep -c '^FAIL')
echo "fault-matrix: $(echo "$results" | grep -c .) runs, $failed failed, $(($(date +%s) - start)) s (logs in $logs)"
[ "$failed" = 0 ]
