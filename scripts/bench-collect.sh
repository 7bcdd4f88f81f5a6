#!/usr/bin/env bash
# Prints, from one lab session, how long a "collect" run takes against what it must wait:
#   - the wall time of `jx.exe collect` (start to exit, the pilot pressing start as soon as the
#     dialog shows),
#   - the time of a trivial Windows program started the same way (Wine's cmd /c exit, median of
#     five starts),
#   - the waits the measurement must make: 61 patches of 125 ms plus the lab meter's
#     integration delay per reading, and the fixed waits the GPU back-end makes on the way (its
#     DDC/CI transfers during the enum and collect runs, counted in the stand-ins' trace: 100 ms
#     before each framed NVIDIA write, 100 ms before each AMD read, 20 ms after each Intel I2C
#     write, as the probes make them),
#   - the overhead ratio: (collect - trivial start) / required waits,
#   - the measurement ratio: (start click, as the pilot printed it, to the last reading, the
#     modification time of "native.bin") / required waits.
# Figures only; nothing is asserted. Needs a win64 build (scripts/build.sh win64).
# usage: scripts/bench-collect.sh [LABFILE]      (default sim/labs/default.json)
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
lab=${1:-$root/sim/labs/default.json}
for f in build/win64/app/jx.exe build/win64/sim/pilot/pilot.exe build/win64/sim/labcheck/labcheck.exe; do
  [ -f "$f" ] || { echo "bench-collect: $f is missing (scripts/build.sh win64)" >&2; exit 2; }
done

scripts/lab-session.sh --lab "$lab" -- bash -c '
  set -u
  root=$0
  wine=$JX_WINE64
  ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
  trivial=()
  for _ in 1 2 3 4 5; do
    t=$(date +%s%N)
    timeout 60 "$wine" cmd /c exit >/dev/null 2>&1 </dev/null
    trivial+=("$(ms "$t")")
  done
  trivial_ms=$(printf "%s\n" "${trivial[@]}" | sort -n | sed -n 3p)
  integration=$(timeout 60 "$wine" "$root/build/win64/sim/labcheck/labcheck.exe" integration "$JX_LAB_FILE" \
                </dev/null | tr -d "\r")
  export JX_TRACE="Z:${JX_SESSION_DIR//\//\\}\\trace.txt"
  : >"$JX_SESSION_DIR/trace.txt"
  results=$("$root/scripts/lab-collect.sh") || { echo "bench-collect: the collect run failed: $results" >&2; exit 1; }
  field() { echo "$results" | sed -n "s/^$1=//p"; }
  collect_ms=$(field collect_ms)
  trace=$(tr -d "\r" <"$JX_SESSION_DIR/trace.txt")
  count() { echo "$trace" | grep -c -E "$1"; }
  nv_writes=$(count "^nvapi I2CWrite .* reg=51 ")
  amd_reads=$(count "^adl ADL_Display_DDCBlockAccess_Get .* send=6F ")
  intel_writes=$(count "^igfx WriteBlock i2c ")
  vendor_ms=$((100 * nv_writes + 100 * amd_reads + 20 * intel_writes))
  patch_ms=$((61 * (125 + integration)))
  waits_ms=$((patch_ms + vendor_ms))
  echo "lab:                      $(basename "$JX_LAB"), meter integration ${integration} ms per reading"
  echo "collect exit code:        $(field collect_exit) (enum: $(field enum_exit))"
  echo "collect wall time:        ${collect_ms} ms"
  echo "trivial program start:    ${trivial_ms} ms (median of ${trivial[*]})"
  echo "back-end DDC/CI waits:    ${vendor_ms} ms (NVIDIA writes ${nv_writes} x 100, AMD reads ${amd_reads} x 100, Intel writes ${intel_writes} x 20)"
  echo "required waits:           ${waits_ms} ms (61 x (125 + ${integration}) ms + ${vendor_ms} ms)"
  awk -v c="$collect_ms" -v t="$trivial_ms" -v w="$waits_ms" \
    "BEGIN { printf \"overhead ratio:           %.3f ((collect - trivial) / waits)\n\", (c - t) / w }"
  native="$WINEPREFIX/drive_c/ProgramData/Halvern Optics/JX/native.bin"
  click_ms=$(field click_ms)
  if [ -n "$click_ms" ] && [ -f "$native" ]; then
    last_ms=$(date -r "$native" +%s%3N)
    echo "start click to last reading: $((last_ms - click_ms)) ms"
    awk -v m="$((last_ms - click_ms))" -v w="$waits_ms" \
      "BEGIN { printf \"measurement ratio:        %.3f ((last reading - start click) / waits)\n\", m / w }"
  else
    echo "measurement ratio:        n/a (no start click or no native.bin)"
  fi
' "$root"
