#!/usr/bin/env bash
# Installs jx.exe with its shipped meter SDK files into a folder of the lab session's prefix with
# a small "gm_1.ini" beside it whose [Display] PNPID is empty, runs testwindow.sh on that copy and
# checks that the display's colour engine bound the file to the lab monitor: its PNPID is then the
# monitor's PnP id, and the rest of the file is as it was.
# usage: testwindow-gm-ini.sh JX_EXE PILOT_EXE LABCHECK_EXE
set -u
jx=${1:?usage: testwindow-gm-ini.sh JX_EXE PILOT_EXE LABCHECK_EXE}
pilot=${2:?}
labcheck=${3:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${WINEPREFIX:?run inside scripts/lab-session.sh}"
: "${JX_LAB_FILE:?run inside scripts/lab-session.sh --lab FILE}"

fail() { echo "testwindow-gm-ini.sh: FAIL: $*" >&2; exit 1; }

from=$(cd "$(dirname "$jx")" && pwd)
install="$WINEPREFIX/drive_c/jx gm"
mkdir -p "$install" || fail "cannot make $install"
for file in "$(basename "$jx")" Lumorav6.dll decrypt.dll Loader.lmcx; do
  cp "$from/$file" "$install/" || fail "cannot copy $file (it is shipped beside jx.exe)"
done
printf '[Display]\r\nPNPID=\r\n[NativeGamut]\r\nRx=0.6523\r\nRy=0.3320\r\n[Gamuts]\r\n1=Native\r\n[GammaRamps]\r\n1=Native\r\n[Matrix_Native]\r\nRx=1\r\nGy=1\r\nBz=1\r\n[GammaRamp_Native]\r\nRed[0]=0\r\n' \
  >"$install/gm_1.ini" || fail "cannot write gm_1.ini"

. "$here/../../scripts/lab-console.sh"
pnp=$(lab_console 60 "$labcheck" pnp "$JX_LAB_FILE")
[ -n "$pnp" ] || fail "the lab names no metered monitor"

"$here/testwindow.sh" "$install/$(basename "$jx")" "$pilot" "$labcheck" || fail "the testwindow run failed"
ini=$(tr -d '\r' <"$install/gm_1.ini")
echo "$ini" | grep -qx "PNPID=$pnp" || fail "gm_1.ini holds no PNPID=$pnp: $(echo "$ini" | head -3 | tr '\n' ' ')"
[ "$(echo "$ini" | grep -c '^PNPID=')" = 1 ] || fail "gm_1.ini holds more than one PNPID"
echo "$ini" | grep -qx "Rx=0.6523" || fail "gm_1.ini lost its native gamut"
echo "testwindow-gm-ini.sh: gm_1.ini bound to $pnp"
