#!/usr/bin/env bash
# Runs what a calibration suite runs inside the current lab session: `jx.exe enum`, then
# `jx.exe collect PNP` with the pilot pressing start, and checks what the caller sees: the exit
# codes, the values under HKCU "Software\Halvern Optics\JX", the files in the common application
# data folder (against the lab's panel model, through labcheck) and the meter's trace (the 61
# patches read off the screen in order).
# Before the run the key holds an earlier run's "ExitCodeString", which must not survive it.
# usage: collect.sh JX_EXE PILOT_EXE LABCHECK_EXE [option...]
#   --pnp lab|ID          PnP id given to "collect" ("lab": the metered monitor's; default lab)
#   --cal-type VALUE      third argument of "collect", the calibration type (default: none given)
#   --enum-exit N         expected exit code of "enum" (default 1)
#   --exit N              expected exit code of "collect" and "ExitCode" (default 2)
#   --exit-string TEXT    expected "ExitCodeString"; "none": the value must not exist
#   --earlier yes|no|euc-folder|read-only|native-folder|native-read-only  leave an earlier
#                         run's euc.dat and native.bin in the folder first; euc-folder: the
#                         earlier native.bin and a folder named euc.dat; read-only: both files
#                         without write permission (refused only to a session that does not run
#                         as root); native-folder: the earlier euc.dat and a folder named
#                         native.bin; native-read-only: the earlier euc.dat, and the earlier
#                         native.bin without write permission (Wine refuses to remove such a
#                         file to root as well)
#   --euc-lines N|none|earlier|folder  "euc.dat" must hold the panel model's first N lines;
#                         none: no file; earlier: the earlier run's file, untouched; folder: the
#                         folder of --earlier euc-folder, still there and empty
#   --native valid|none|earlier|folder  "native.bin" must be a valid record of the run; none:
#                         no file; earlier: the earlier run's file, untouched; folder: the folder
#                         of --earlier native-folder, still there and empty
#   --readings N          the meter must have been read N times, the first N patches in order
#   --meter-mode N|none   the meter's mode must have been set once, to N (default 5); none: never
#   --driver-trace TEXT   the stand-ins' trace must hold a line with TEXT (a call of the GPU
#                         driver the display came through)
#   --no-driver-trace WHO no line of the stand-ins' trace may come from the stand-in WHO ("adl",
#                         "nvapi", "igfx": that driver library was never loaded); may be repeated
#   --displays "ID..."    the displays "collect" made, by PnP id in its order ("none": none)
#   --colour-ready yes|no|none  every display's InitColorMath must have given 1 (default yes);
#                         no: it must have run and been logged, whatever it gave; none: no run
#                         made a display, so none ran
#   --meter N             "Meter" must be N after the runs (default: not checked)
#   --registry-edid lab|other  other: before the runs the monitor's registry EDID becomes
#                         another monitor's (its serial number changed, its checksum right)
#   --second MODE         a second `jx.exe MODE PNP`, started while the collect dialog is up,
#                         must end with 1, show nothing (make no display) and write nothing
#   --read-at X,Y         every reading must have been taken at screen point X,Y (the centre
#                         of the monitor the meter is aimed at)
set -u -o pipefail
jx=${1:?usage: collect.sh JX_EXE PILOT_EXE LABCHECK_EXE [option...]}
pilot=${2:?}
labcheck=${3:?}
shift 3
pnp=lab
cal_type=""
want_enum_exit=1
earlier=no
want_mode=5
want_exit=2
want_string="Success: Meter connection, Measurement and save data completed successfully"
want_lines=64
want_native=valid
want_readings=61
want_driver=""
absent_drivers=()
want_displays=""
want_colour=yes
want_meter=""
registry_edid=lab
second=""
want_at=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pnp) pnp=$2 ;;
    --cal-type) cal_type=$2 ;;
    --enum-exit) want_enum_exit=$2 ;;
    --earlier) earlier=$2 ;;
    --meter-mode) want_mode=$2 ;;
    --exit) want_exit=$2 ;;
    --exit-string) want_string=$2 ;;
    --euc-lines) want_lines=$2 ;;
    --native) want_native=$2 ;;
    --readings) want_readings=$2 ;;
    --driver-trace) want_driver=$2 ;;
    --no-driver-trace) absent_drivers+=("$2") ;;
    --displays) want_displays=$2 ;;
    --colour-ready) want_colour=$2 ;;
    --meter) want_meter=$2 ;;
    --registry-edid) registry_edid=$2 ;;
    --second) second=$2 ;;
    --read-at) want_at=$2 ;;
    *) echo "collect.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
wine=${JX_WINE64:?run inside scripts/lab-session.sh}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
: "${JX_LAB_FILE:?run inside scripts/lab-session.sh --lab FILE}"
key='HKCU\Software\Halvern Optics\JX'
out_dir="$WINEPREFIX/drive_c/ProgramData/Halvern Optics/JX"

fail() { echo "collect.sh: FAIL: $*" >&2; exit 1; }

# `reg add ARGS /f`, tried up to three times: on a loaded machine a Wine program now and then
# fails before it gets to the registry. The last attempt's output is shown when all fail.
reg_add() {
  local out attempt
  for attempt in 1 2 3; do
    out=$(timeout 60 "$wine" reg add "$@" /f 2>&1 </dev/null) && return 0
  done
  echo "collect.sh: reg add $1 $2 $3 failed $attempt times: $(echo $out)" >&2
  return 1
}

# The registry EDID of the lab's first monitor becomes that of another monitor of the same
# model: byte 12 (the serial number's low byte) one more, the checksum byte one less.
edid_of_another_monitor() {
  local listing key data
  listing=$(timeout 60 "$wine" reg query 'HKLM\System\CurrentControlSet\Enum\DISPLAY' /s /v EDID 2>/dev/null </dev/null | tr -d '\r')
  key=$(echo "$listing" | awk '/^HKEY/ {k = $0} /^ +EDID +REG_BINARY/ {print k; exit}')
  data=$(echo "$listing" | awk '/^ +EDID +REG_BINARY/ {print $3; exit}')
  [ -n "$key" ] && [ "${#data}" -ge 256 ] || { echo "collect.sh: no registry EDID: $listing" >&2; return 1; }
  local bytes=() i
  for ((i = 0; i < ${#data}; i += 2)); do bytes+=("${data:i:2}"); done
  bytes[12]=$(printf '%02X' $(((16#${bytes[12]} + 1) % 256)))
  bytes[127]=$(printf '%02X' $(((16#${bytes[127]} + 255) % 256)))
  reg_add "$key" /v EDID /t REG_BINARY /d "$(printf '%s' "${bytes[@]}")"
}
winpath() { local p; p=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); echo "Z:${p//\//\\}"; }
unix_exe() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

# One value of the application key: REG_DWORD as a decimal number, REG_SZ as its text, "<absent>".
value() {
  local out line
  out=$(timeout 60 "$wine" reg query "$key" /v "$1" 2>&1 </dev/null | tr -d '\r')
  line=$(echo "$out" | grep -E "^ +$1 +REG_")
  if [ -z "$line" ]; then
    echo "collect.sh: reg query of \"$1\" printed: $out" >&2
    echo "<absent>"
    return
  fi
  case "$line" in
    *REG_DWORD*) printf '%d\n' "$(echo "$line" | awk '{print $NF}')" ;;
    *) echo "$line" | sed -E "s/^ +$1 +REG_[A-Z_]+ {4}//" ;;
  esac
}

. "$root/scripts/lab-console.sh"
labcheck_run() { lab_console 60 "$(unix_exe "$labcheck")" "$@"; }

export JX_TRACE="Z:${JX_SESSION_DIR//\//\\}\\trace.txt"
: >"$JX_SESSION_DIR/trace.txt"
# The application log of both runs: each display's colour set-up and its time.
export PRINTJX="Z:${JX_SESSION_DIR//\//\\}\\jx.log"
rm -f "$JX_SESSION_DIR/jx.log"
rm -rf "$out_dir"
earlier_euc="earlier run's euc.dat"
earlier_native="earlier run's native.bin"
case "$earlier" in
  yes)
    mkdir -p "$out_dir"
    printf '%s' "$earlier_euc" >"$out_dir/euc.dat"
    printf '%s' "$earlier_native" >"$out_dir/native.bin" ;;
  euc-folder)
    mkdir -p "$out_dir/euc.dat"
    printf '%s' "$earlier_native" >"$out_dir/native.bin" ;;
  read-only)
    [ "$(id -u)" != 0 ] || fail "--earlier read-only needs a session that does not run as root"
    mkdir -p "$out_dir"
    printf '%s' "$earlier_euc" >"$out_dir/euc.dat"
    printf '%s' "$earlier_native" >"$out_dir/native.bin"
    chmod a-w "$out_dir/euc.dat" "$out_dir/native.bin" ;;
  native-folder)
    mkdir -p "$out_dir/native.bin"
    printf '%s' "$earlier_euc" >"$out_dir/euc.dat" ;;
  native-read-only)
    mkdir -p "$out_dir"
    printf '%s' "$earlier_euc" >"$out_dir/euc.dat"
    printf '%s' "$earlier_native" >"$out_dir/native.bin"
    chmod a-w "$out_dir/native.bin" ;;
  no) ;;
  *) fail "--earlier $earlier" ;;
esac
[ "$registry_edid" = lab ] || [ "$registry_edid" = other ] || fail "--registry-edid $registry_edid"
[ "$registry_edid" = lab ] || edid_of_another_monitor || fail "could not change the registry EDID"
reg_add "$key" /v ExitCodeString /t REG_SZ /d "earlier run" ||
  fail "could not leave an earlier \"ExitCodeString\""
pnp_option=()
[ "$pnp" = lab ] || pnp_option=(--pnp "$pnp")
[ -z "$cal_type" ] || pnp_option+=(--cal-type "$cal_type")
[ -z "$second" ] || pnp_option+=(--second "$second")
results=$("$root/scripts/lab-collect.sh" "${pnp_option[@]}" --jx "$(unix_exe "$jx")" \
          --pilot "$(unix_exe "$pilot")" --labcheck "$(unix_exe "$labcheck")")
collect_rc=$?
field() { echo "$results" | sed -n "s/^$1=//p"; }
[ "$collect_rc" = 0 ] || fail "the collect run did not complete ($(echo $results))"
pnp=$(field pnp)
rc=$(field enum_exit)
[ "$rc" = "$want_enum_exit" ] || fail "jx.exe enum exited $rc, expected $want_enum_exit"
rc=$(field collect_exit)
[ "$rc" = "$want_exit" ] || fail "jx.exe collect $pnp exited $rc, expected $want_exit"

exit_code=$(value ExitCode)
[ "$exit_code" = "$want_exit" ] || fail "\"ExitCode\" is '$exit_code', expected $want_exit"
exit_string=$(value ExitCodeString)
[ "$want_string" = none ] && want_string="<absent>"
[ "$exit_string" = "$want_string" ] || fail "\"ExitCodeString\" is '$exit_string', expected '$want_string'"
meter=$(value Meter)
[ -z "$want_meter" ] || [ "$meter" = "$want_meter" ] || fail "\"Meter\" is '$meter', expected $want_meter"

# 2. A second run while the first one's dialog was up.
if [ -n "$second" ]; then
  rc2=$(field second_exit)
  [ "$rc2" = 1 ] || fail "the second jx.exe $second exited '$rc2', expected 1"
  wrote=$(field second_wrote)
  [ "$wrote" = nothing ] || fail "the second jx.exe $second changed: $wrote"
  ! grep -q 'display objects' <<<"$(tr -d '\r' <"$JX_SESSION_DIR/jx-second.out")" ||
    fail "the second jx.exe $second made its displays: $(tr -d '\r' <"$JX_SESSION_DIR/jx-second.out")"
fi

# 3. The files.
euc="$out_dir/euc.dat"
native="$out_dir/native.bin"
if [ "$want_lines" = none ]; then
  [ ! -e "$euc" ] || fail "euc.dat exists, expected none"
elif [ "$want_lines" = earlier ]; then
  [ "$(cat "$euc" 2>/dev/null)" = "$earlier_euc" ] || fail "the earlier run's euc.dat was changed or removed"
elif [ "$want_lines" = folder ]; then
  [ -d "$euc" ] && [ -z "$(ls -A "$euc")" ] || fail "the folder euc.dat was changed or removed"
else
  [ -f "$euc" ] || fail "no euc.dat in $out_dir"
  report=$(labcheck_run euc "$JX_LAB_FILE" "$(winpath "$euc")" "$want_lines") || fail "$report"
  echo "collect.sh: $report"
fi
if [ "$want_native" = none ]; then
  [ ! -e "$native" ] || fail "native.bin exists, expected none"
elif [ "$want_native" = earlier ]; then
  [ "$(cat "$native" 2>/dev/null)" = "$earlier_native" ] || fail "the earlier run's native.bin was changed or removed"
elif [ "$want_native" = folder ]; then
  [ -d "$native" ] && [ -z "$(ls -A "$native")" ] || fail "the folder native.bin was changed or removed"
else
  [ -f "$native" ] || fail "no native.bin in $out_dir"
  report=$(labcheck_run native "$JX_LAB_FILE" "$(winpath "$native")") || fail "$report"
  echo "collect.sh: $report"
fi

# 4. The meter's readings: the patches as the meter saw them on the screen, in order.
seen=$(tr -d '\r' <"$JX_SESSION_DIR/trace.txt" | grep '^Lumorav6 LM_SDK_Meter_ReadXYZ .* -> 1$' |
       sed -E 's/.* rgb=([0-9]+,[0-9]+,[0-9]+) .*/\1/')
want=""
for n in $(seq 0 60); do
  [ "$n" -lt "$want_readings" ] || break
  if [ "$n" -lt 16 ]; then l=$((17 * n)); c="$l,$l,$l"
  else
    l=$((17 * ((n - 16) % 15 + 1)))
    case $(((n - 16) / 15)) in 0) c="$l,0,0" ;; 1) c="0,$l,0" ;; *) c="0,0,$l" ;; esac
  fi
  want+="$c"$'\n'
done
[ "$seen"$'\n' = "$want" ] || [ -z "$seen" -a -z "$want" ] ||
  fail "the meter read $(echo -n "$seen" | grep -c .) patches, expected the first $want_readings in order; read: $(echo $seen)"

if [ -n "$want_at" ]; then
  elsewhere=$(tr -d '\r' <"$JX_SESSION_DIR/trace.txt" | grep '^Lumorav6 LM_SDK_Meter_ReadXYZ ' |
              grep -v -F " at $want_at " | head -n 3)
  [ -z "$elsewhere" ] || fail "the meter read elsewhere than at $want_at: $elsewhere"
fi

# 5. The calibration type reaches the meter's mode call.
modes=$(tr -d '\r' <"$JX_SESSION_DIR/trace.txt" | sed -n 's/^Lumorav6 LM_SDK_Meter_Mode .* mode=\(-\{0,1\}[0-9]*\) .*/\1/p')
if [ "$want_mode" = none ]; then
  [ -z "$modes" ] || fail "the meter's mode was set to $(echo $modes), expected no mode call"
else
  [ "$modes" = "$want_mode" ] || fail "the meter's mode was set to '$(echo $modes)', expected $want_mode once"
fi

# 6. The GPU driver the display came through. (grep -q reads a here-string, never a pipe: with
# pipefail a writer cut off by its early exit would fail the pipeline.)
trace=$(tr -d '\r' <"$JX_SESSION_DIR/trace.txt")
if [ -n "$want_driver" ]; then
  grep -q -F -- "$want_driver" <<<"$trace" ||
    fail "the trace holds no line of \"$want_driver\""
fi

for who in "${absent_drivers[@]}"; do
  ! grep -q "^$who " <<<"$trace" ||
    fail "the trace holds lines of $who: $(grep "^$who " <<<"$trace" | head -3 | tr '\n' ';')"
done
# The displays the collect run made, as it listed them.
if [ -n "$want_displays" ]; then
  made=$(tr -d '\r' <"$JX_SESSION_DIR/jx-collect.out" |
         awk '/^Successfully created [0-9]+ display objects\.$/ {on = 1; next} on && NF == 0 {exit} on {print $1}' | tr '\n' ' ')
  made=${made% }
  [ -n "$made" ] || made=none
  [ "$made" = "$want_displays" ] || fail "collect made the displays '$made', expected '$want_displays'"
  echo "collect.sh: displays made: $made"
fi

# 7. Every run set up colour mathematics for every display it made, each in its own time.
colour=$(cat "$JX_SESSION_DIR/jx.log" 2>/dev/null | tr -d '\r' | grep -F '[CTestSystem::Initialize] InitColorMath of display')
if [ "$want_colour" = none ]; then
  [ -z "$colour" ] || fail "a display was made: $colour"
  ! grep -q 'display objects' <<<"$(tr -d '\r' <"$JX_SESSION_DIR/jx-collect.out")" ||
    fail "collect made displays: $(tr -d '\r' <"$JX_SESSION_DIR/jx-collect.out")"
  echo "collect.sh: no display, no colour set-up"
else
  [ -n "$colour" ] || fail "the application log has no InitColorMath line"
  [ "$want_colour" = no ] || ! grep -qv 'result 1$' <<<"$colour" || fail "a display's colour set-up failed: $colour"
  echo "$colour" | sed 's/^.* - /collect.sh: /'
fi

echo "collect.sh: collect $pnp exited $rc, ExitCode $exit_code, ExitCodeString '$exit_string', Meter $meter, $want_readings readings in patch order, meter mode $want_mode"
