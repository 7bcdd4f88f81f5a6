#!/usr/bin/env bash
# Writes the Wine-side fixture of a lab file inside a running lab session (lab-session.sh calls
# it after the warm-up): labctl checks the file, writes the monitors' EDIDs and the adapter
# keys the lab asks for into the session's registry and installs the lab's driver stand-ins.
# usage: scripts/lab-fixture.sh LABFILE     (needs WINEPREFIX and JX_WINE64 of the session)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
lab=${1:?usage: lab-fixture.sh LABFILE}
labctl=${JX_LABCTL:-$root/build/win64/sim/labctl/labctl.exe}
if [ ! -f "$labctl" ]; then
  echo "lab-fixture: $labctl is missing (scripts/build.sh win64 builds it)" >&2
  exit 2
fi
unix=$(cd "$(dirname "$lab")" && pwd)/$(basename "$lab")
windows="Z:${unix//\//\\}"
timeout 120 "${JX_WINE64:-/usr/lib/wine/wine64}" "$labctl" fixture "$windows" </dev/null
