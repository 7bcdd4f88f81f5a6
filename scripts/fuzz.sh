#!/usr/bin/env bash
# Runs every libFuzzer target of the native build for a while: scripts/fuzz.sh [seconds] [name...]
# (default 60 s each, all of build/native/tests/fuzz/*_fuzz). Builds the native preset first.
# Each target starts from its checked-in seeds (tests/fuzz/corpus/<name>, read only) and keeps
# what it finds in build/native/fuzz-corpus/<name>; a finding stops the script with the
# target's exit code and leaves the crashing input in that folder. One allocation above 64 MB,
# or a process above 1 GB, is a finding too.
set -eu
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
shift || true
cmake --preset native >/dev/null
cmake --build --preset native
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(find build/native/tests/fuzz -maxdepth 1 -type f -name '*_fuzz' -printf '%f\n' | sort)
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
for t in "${targets[@]}"; do
  corpus=build/native/fuzz-corpus/$t
  mkdir -p "$corpus"
  echo "== $t for ${seconds} s"
  build/native/tests/fuzz/"$t" -max_total_time="$seconds" -rss_limit_mb=1024 -malloc_limit_mb=64 \
    -artifact_prefix="$corpus/" "$corpus" tests/fuzz/corpus/"$t"
done
