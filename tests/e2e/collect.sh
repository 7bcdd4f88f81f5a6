#!/usr/bin/env bash
# Runs what a calibration suite runs inside the current lab session: `jx.exe enum`, then
# `jx.exe collect PNP` with the pilot pressing start, and checks what the caller sees: the exit
# codes, the values under HKCU "Software\Halvern Optics\JX", the files in the common application
# data folder (against the lab's panel model, through labcheck) and the meter's trace (the 61
# patches read off the screen in order).
# usage: collect.sh JX_EXE PILOT_EXE LABCHECK_EXE [option...]
#   --pnp lab|ID          PnP id given to "collect" ("lab": the metered monitor's; default lab)
#   --exit N              expected exit code of "collect" and "ExitCode" (default 2)
#   --exit-string TEXT    expected "ExitCodeString"; "none": the value must not exist
#   --euc-lines N|none    "euc.dat" must hold the panel model's first N lines; none: no file
#   --native valid|none   "native.bin" must be a valid record of the run; none: no file
#   --readings N          the meter must have been read N times, the first N patches in order
set -u -o pipefail
jx=${1:?usage: collect.sh JX_EXE PILOT_EXE LABCHECK_EXE [option...]}
pilot=${2:?}
labcheck=${3:?}
shift 3
pnp=lab
want_exit=2
want_string="Success: Meter connection, Measurement and save data completed successfully"
want_lines=64
want_native=valid
want_readings=61
while [ $# -gt 0 ]; do
  case "$1" in
    --pnp) pnp=$2 ;;
    --exit) want_exit=$2 ;;
    --exit-string) want_string=$2 ;;
    --euc-lines) want_lines=$2 ;;
    --native) want_native=$2 ;;
    --readings) want_readings=$2 ;;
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

labcheck_run() { timeout 60 "$wine" "$(unix_exe "$labcheck")" "$@" </dev/null | tr -d '\r'; }

export JX_TRACE="Z:${JX_SESSION_DIR//\//\\}\\trace.txt"
: >"$JX_SESSION_DIR/trace.txt"
rm -rf "$out_dir"
pnp_option=()
[ "$pnp" = lab ] || pnp_option=(--pnp "$pnp")
results=$("$root/scripts/lab-collect.sh" "${pnp_option[@]}" --jx "$(unix_exe "$jx")" \
          --pilot "$(unix_exe "$pilot")" --labcheck "$(unix_exe "$labcheck")")
collect_rc=$?
field() { echo "$results" | sed -n "s/^$1=//p"; }
[ "$collect_rc" = 0 ] || fail "the collect run did not complete ($(echo $results))"
pnp=$(field pnp)
rc=$(field enum_exit)
[ "$rc" = 1 ] || fail "jx.exe enum exited $rc, expected 1"
rc=$(field collect_exit)
[ "$rc" = "$want_exit" ] || fail "jx.exe collect $pnp exited $rc, expected $want_exit"

exit_code=$(value ExitCode)
[ "$exit_code" = "$want_exit" ] || fail "\"ExitCode\" is '$exit_code', expected $want_exit"
exit_string=$(value ExitCodeString)
[ "$want_string" = none ] && want_string="<absent>"
[ "$exit_string" = "$want_string" ] || fail "\"ExitCodeString\" is '$exit_string', expected '$want_string'"
meter=$(value Meter)

# 3. The files.
euc="$out_dir/euc.dat"
native="$out_dir/native.bin"
if [ "$want_lines" = none ]; then
  [ ! -e "$euc" ] || fail "euc.dat exists, expected none"
else
  [ -f "$euc" ] || fail "no euc.dat in $out_dir"
  report=$(labcheck_run euc "$JX_LAB_FILE" "$(winpath "$euc")" "$want_lines") || fail "$report"
  echo "collect.sh: $report"
fi
if [ "$want_native" = none ]; then
  [ ! -e "$native" ] || fail "native.bin exists, expected none"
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

echo "collect.sh: collect $pnp exited $rc, ExitCode $exit_code, ExitCodeString '$exit_string', Meter $meter, $want_readings readings in patch order"
