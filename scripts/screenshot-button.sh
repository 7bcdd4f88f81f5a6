#!/usr/bin/env bash
# Writes a PNG of the skinned start button in its four looks (normal, hover, pressed,
# disabled), side by side in a test window, so that a person can look at them.
#   usage: scripts/screenshot-button.sh [out.png]   (default build/button-looks.png)
# Needs the win64 build (scripts/build.sh win64) and ImageMagick's import (scripts/setup.sh).
set -eu
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
out=$(realpath -m "${1:-$root/build/button-looks.png}")
tests="$root/build/win64/tests/app/app_tests.exe"
[ -f "$tests" ] || { echo "screenshot-button: build the win64 preset first" >&2; exit 2; }
command -v import >/dev/null || { echo "screenshot-button: ImageMagick import is missing" >&2; exit 2; }
mkdir -p "$(dirname "$out")"

export JX_SHOT_OUT="$out" JX_SHOT_TESTS="$tests"
"$here/lab-session.sh" -- bash -c '
  log="$JX_SESSION_DIR/showcase.log"
  JX_BUTTON_SHOWCASE_MS=5000 "$JX_WINE64" "$JX_SHOT_TESTS" \
    --gtest_filter=JxButtonWindow.ShowcaseOfTheFourLooks >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q "^showcase ready" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  line=$(grep "^showcase ready" "$log" || true)
  if [ -z "$line" ]; then cat "$log" >&2; wait "$pid"; exit 1; fi
  set -- $line
  sleep 0.5
  import -window root -crop "${5}x${6}+${3}+${4}" +repage "$JX_SHOT_OUT"
  wait "$pid"
' || exit $?
echo "$out"
