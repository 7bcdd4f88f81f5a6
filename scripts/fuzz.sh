#!/usr/bin/env bash
# Runs every libFuzzer target of the native build for a while: scripts/fuzz.sh [seconds] [name...]
# (default 60 s each, all of build/native/tests/fuzz/*_fuzz). Builds the native preset first.
# Each target starts from its checked-in seeds (tests/fuzz/corpus/<name>, read only) and keeps
# what it finds in build/native/fuzz-corpus/<name>; its output goes to
# build/native/fuzz-logs/<name>.log. JX_FUZZ_JOBS=n runs n targets at once (default 1). At the
# end one line per target gives its executions and its result; a finding leaves the crashing
# input in the target's corpus folder, and the script then exits 1. One allocation above 64 MB,
# or a process above 1 GB, is a finding too.
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
shift || true
jobs=${JX_FUZZ_JOBS:-1}
cmake --preset native >/dev/null
cmake --build --preset native
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find build/native/tests/fuzz -maxdepth 1 -type f -name '*_fuzz' -printf '%f\n' | sort)
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
mkdir -p build/native/fuzz-logs

run_one() {
  local t=$1 seconds=$2 corpus=build/native/fuzz-corpus/$1
  mkdir -p "$corpus"
  echo "== $t for ${seconds} s"
  build/native/tests/fuzz/"$t" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=64 \
    -print_final_stats=1 -artifact_prefix="$corpus/" "$corpus" tests/fuzz/corpus/"$t" \
    >build/native/fuzz-logs/"$t".log 2>&1
  echo $? >build/native/fuzz-logs/"$t".rc
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$seconds"

failed=0
printf '%-28s %14s %8s %s\n' target executions seconds result
for t in "${targets[@]}"; do
  log=build/native/fuzz-logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^stat::total_time_sec:* *//p; s/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  rc=$(cat build/native/fuzz-logs/"$t".rc 2>/dev/null || echo none)
  result="no finding"
  [ "$rc" = 0 ] || { result="FINDING (exit $rc, see $log)"; failed=1; }
  printf '%-28s %14s %8s %s\n' "$t" "${runs:-?}" "${took:-?}" "$result"
done
exit $failed
