#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds all three presets, then runs the win64 tests inside a lab
# session and the native tests. The last lines are ctest's summaries.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ "${JX_SKIP_SETUP:-0}" != 1 ]; then
  scripts/setup.sh || { echo "test: setup failed; run scripts/setup.sh as root" >&2; exit 2; }
fi
format_rc=0
scripts/check-format.sh || format_rc=1
scripts/build.sh win64 win32 native || { echo "test: build failed" >&2; exit 1; }

rc=0
native_rc=0
win64_rc=0
echo "== native tests"
ctest --preset native -j "$(nproc)" >build/native-ctest.log 2>&1 || native_rc=1
echo "== win64 tests (wine64 lab session)"
scripts/lab-session.sh -- ctest --preset win64 -j "${JX_TEST_JOBS:-4}" >build/win64-ctest.log 2>&1 || win64_rc=1
# A failing run in full, then the two summaries last.
[ $native_rc = 0 ] || { cat build/native-ctest.log; rc=1; }
[ $win64_rc = 0 ] || { cat build/win64-ctest.log; rc=1; }
summary() { grep -E "tests passed|tests failed|No tests were found|Total Test time" "$1" || tail -5 "$1"; }
echo "-- native:"
summary build/native-ctest.log
echo "-- win64:"
summary build/win64-ctest.log
[ $format_rc = 0 ] || { echo "test: sources differ from .clang-format (listed above)" >&2; rc=1; }
exit $rc
