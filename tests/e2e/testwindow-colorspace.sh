#!/usr/bin/env bash
# Runs testwindow.sh on the copy of jx.exe that labctl installed with the lab's colour-space
# library stand-in beside it (C:\Jaxora), and checks in the stand-in's trace that the display's
# colour engine reached the library: the native gamut read key by key through ReadDisplayString,
# and InitMultiDisplayMap called once (full build) or never (the build without one entry).
# usage: testwindow-colorspace.sh PILOT_EXE LABCHECK_EXE full|without_entry
set -u
pilot=${1:?usage: testwindow-colorspace.sh PILOT_EXE LABCHECK_EXE full|without_entry}
labcheck=${2:?}
build=${3:?}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${WINEPREFIX:?run inside scripts/lab-session.sh}"
: "${JX_SESSION_DIR:?run inside scripts/lab-session.sh}"

fail() { echo "testwindow-colorspace.sh: FAIL: $*" >&2; exit 1; }

jx="$WINEPREFIX/drive_c/Jaxora/jx.exe"
[ -f "$jx" ] && [ -f "$(dirname "$jx")/ColorspaceData.dll" ] ||
  fail "labctl installed no jx.exe with ColorspaceData.dll in C:\\Jaxora"
export JX_TRACE="Z:${JX_SESSION_DIR//\//\\}\\colorspace-trace.txt"
: >"$JX_SESSION_DIR/colorspace-trace.txt"

"$here/testwindow.sh" "$jx" "$pilot" "$labcheck" || fail "the testwindow run failed"
trace=$(tr -d '\r' <"$JX_SESSION_DIR/colorspace-trace.txt" | grep '^colorspace ')
reads=$(echo "$trace" | grep -c '^colorspace ReadDisplayString section=NativeGamut ')
[ "$reads" = 8 ] || fail "$reads ReadDisplayString calls, expected the 8 native gamut keys"
echo "$trace" | grep -q '^colorspace ReadDisplayString section=NativeGamut key=Rx .* value=0.6523$' ||
  fail "the lab's red x was not served: $(echo "$trace" | head -2 | tr '\n' ' ')"
inits=$(echo "$trace" | grep -c '^colorspace InitMultiDisplayMap ')
if [ "$build" = full ]; then
  [ "$inits" = 1 ] || fail "$inits InitMultiDisplayMap calls, expected 1"
else
  [ "$inits" = 0 ] || fail "$inits InitMultiDisplayMap calls without ReadDisplayKeys, expected none"
fi
echo "testwindow-colorspace.sh: $build library: $reads reads, $inits InitMultiDisplayMap"
