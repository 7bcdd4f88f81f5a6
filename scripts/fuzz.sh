#!/usr/bin/env bash
# Runs every libFuzzer target of the native build for a while: scripts/fuzz.sh [seconds] [name...]
# (default 60 s each, all of build/native/tests/*_fuzz). Builds the native preset first.
# Each target keeps its corpus in build/native/fuzz-corpus/<name>; a finding stops the script
# with the target's exit code and leaves the crashing input in that folder.
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
shift || true
cmake --preset native >/dev/null
cmake --build --preset native
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find build/native/tests -maxdepth 1 -type f -name '*_fuzz' -printf '%f\n' | sort)
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
for t in "${targets[@]}"; do
  corpus=build/native/fuzz-corpus/$t
  mkdir -p "$corpus"
  echo "== $t for ${seconds} s"
  build/native/tests/"$t" -max_total_time="$seconds" -artifact_prefix="$corpus/" "$corpus"
done
