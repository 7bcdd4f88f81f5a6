#!/usr/bin/env bash
# Runs `jx.exe enum` inside the current lab session and checks what its caller sees: the exit
# code and the values under HKCU "Software\Halvern Optics\JX". An earlier run's
# "ExitCodeString" is left in the key first: enum removes it.
# usage: enum.sh JX_EXE EXPECTED_EXIT EXPECTED_METER|unchanged
#   "unchanged": "Meter" is seeded with 4660 (0x1234) before the run and must keep it.
set -u
jx=${1:?usage: enum.sh JX_EXE EXPECTED_EXIT EXPECTED_METER|unchanged}
want_exit=${2:?}
want_meter=${3:?}
wine=${JX_WINE64:?run inside scripts/lab-session.sh}
key='HKCU\Software\Halvern Optics\JX'
seed=4660

fail() { echo "enum.sh: FAIL: $*" >&2; exit 1; }

# The REG_DWORD `name` of the application key as a decimal number; empty when absent.
dword() {
  local out line
  out=$(timeout 60 "$wine" reg query "$key" /v "$1" 2>&1 </dev/null | tr -d '\r')
  line=$(echo "$out" | grep -i "REG_DWORD")
  if [ -z "$line" ]; then
    echo "enum.sh: reg query of \"$1\" printed: $out" >&2
    return 0
  fi
  printf '%d\n' "$(echo "$line" | awk '{print $NF}')"
}

if [ "$want_meter" = unchanged ]; then
  timeout 60 "$wine" reg add "$key" /v Meter /t REG_DWORD /d $seed /f >/dev/null 2>&1 </dev/null ||
    fail "could not seed \"Meter\""
  want_meter=$seed
fi

timeout 60 "$wine" reg add "$key" /v ExitCodeString /t REG_SZ /d "earlier run" /f >/dev/null 2>&1 </dev/null ||
  fail "could not leave an earlier \"ExitCodeString\""

unix_jx=$(cd "$(dirname "$jx")" && pwd)/$(basename "$jx")
timeout 120 "$wine" "$unix_jx" enum >"$JX_SESSION_DIR/jx-enum.out" 2>&1 </dev/null
rc=$?
[ "$rc" = "$want_exit" ] || fail "jx.exe enum exited $rc, expected $want_exit"

exit_code=$(dword ExitCode)
meter=$(dword Meter)
[ "$exit_code" = "$want_exit" ] || fail "\"ExitCode\" is '$exit_code', expected $want_exit"
[ "$meter" = "$want_meter" ] || fail "\"Meter\" is '$meter', expected $want_meter"
timeout 60 "$wine" reg query "$key" /v ExitCodeString >/dev/null 2>&1 </dev/null &&
  fail "an earlier run's \"ExitCodeString\" is still there"
echo "enum.sh: exit $rc, ExitCode $exit_code, Meter $meter"
