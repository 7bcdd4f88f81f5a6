#!/usr/bin/env bash
# Installs the GPU driver stand-ins into a lab session's Wine prefix the way the vendors'
# installers place their driver DLLs: the NVAPI stand-in as nvapi64.dll in system32 and, when
# the 32-bit build exists, as nvapi.dll in syswow64. lab-fixture.sh calls it.
# usage: scripts/lab-install-drivers.sh     (needs WINEPREFIX of the session)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
: "${WINEPREFIX:?lab-install-drivers: WINEPREFIX is not set}"
windows="$WINEPREFIX/drive_c/windows"
nvapi64=${JX_NVAPI_DLL:-$root/build/win64/sim/nvapi/nvapi64.dll}
nvapi32=${JX_NVAPI32_DLL:-$root/build/win32/sim/nvapi/nvapi.dll}
if [ -f "$nvapi64" ]; then
  cp "$nvapi64" "$windows/system32/nvapi64.dll" || exit 2
else
  echo "lab-install-drivers: $nvapi64 is missing (scripts/build.sh win64 builds it); the session has no NVAPI" >&2
fi
if [ -f "$nvapi32" ] && [ -d "$windows/syswow64" ]; then
  cp "$nvapi32" "$windows/syswow64/nvapi.dll" || exit 2
fi
exit 0
