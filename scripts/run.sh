#!/usr/bin/env bash
# The main job: sets up, builds the win64 jx.exe and runs it in a lab session, then reports
# what a caller sees.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ "${JX_SKIP_SETUP:-0}" != 1 ]; then scripts/setup.sh || exit 2; fi
scripts/build.sh win64 >build-run.log 2>&1 || { cat build-run.log; echo "run: build failed" >&2; exit 1; }
rm -f build-run.log
exe=$PWD/build/win64/app/jx.exe
scripts/lab-session.sh -- bash -c '
  "$JX_WINE64" "$0" collect; rc=$?
  echo "jx.exe collect started and exited with code $rc"
' "$exe"
