#!/usr/bin/env bash
# Installs jx.exe with its shipped meter SDK files (Lumorav6.dll, decrypt.dll, Loader.lmcx) into
# a folder of the lab session's prefix, as an installer would, and runs enum.sh on that copy.
# usage: enum-installed.sh JX_EXE FOLDER EXPECTED_EXIT EXPECTED_METER|unchanged
#   FOLDER is relative to drive C: ("/" between its parts); any name Windows allows.
set -u
jx=${1:?usage: enum-installed.sh JX_EXE FOLDER EXPECTED_EXIT EXPECTED_METER|unchanged}
folder=${2:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${WINEPREFIX:?run inside scripts/lab-session.sh}"

fail() { echo "enum-installed.sh: FAIL: $*" >&2; exit 1; }

from=$(cd "$(dirname "$jx")" && pwd)
install="$WINEPREFIX/drive_c/$folder"
mkdir -p "$install" || fail "cannot make the folder $install"
for file in "$(basename "$jx")" Lumorav6.dll decrypt.dll Loader.lmcx; do
  [ -f "$from/$file" ] || fail "$from/$file is missing (it is shipped beside jx.exe)"
  cp "$from/$file" "$install/" || fail "cannot copy $file"
done
echo "enum-installed.sh: jx.exe in C:\\${folder//\//\\} (${#folder} characters below C:\\)"
"$here/enum.sh" "$install/$(basename "$jx")" "${@:3}"
