#!/usr/bin/env bash
# The main job, from a fresh machine: sets up (scripts/setup.sh), builds the win64 jx.exe and the
# lab's stand-ins, starts a lab session with the default lab (which installs the stand-ins), runs
# `jx.exe enum` and then `jx.exe collect <the lab monitor's PnP id>` with the pilot pressing
# start, and prints what a calibration suite sees: the exit codes, the registry results, and the
# two measurement files (copied to build/run/, since the session's prefix is removed). Then
# `jx.exe testwindow <the same PnP id>`: the pilot presses start, reads the white patch in the
# middle of that monitor and closes the dialog. A lab of several monitors gets a session with
# a screen for each monitor Windows is to show; the monitor measured is the one the lab's
# meter is aimed at.
# Exits 0 when the run did what it should (enum 1, collect 2, both files valid, testwindow
# white after start and 1 once closed), else non-zero.
# usage: scripts/run.sh [LABFILE]        (default sim/labs/default.json)
#   JX_SKIP_SETUP=1 skips the package set-up.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD
lab=${1:-$root/sim/labs/default.json}
if [ "${JX_SKIP_SETUP:-0}" != 1 ]; then scripts/setup.sh || { echo "run: set-up failed" >&2; exit 2; }; fi
mkdir -p build/run
# The lab file is checked first, by the native labcheck, before anything starts Wine.
{ cmake --preset native >/dev/null && cmake --build --preset native --target labcheck; } \
  >build/run/labcheck-build.log 2>&1 || {
  tail -40 build/run/labcheck-build.log; echo "run: labcheck build failed (build/run/labcheck-build.log)" >&2; exit 2; }
build/native/sim/labcheck/labcheck check "$lab" || { echo "run: $lab is not a usable lab file" >&2; exit 2; }
# One screen of the session for each monitor Windows shows of the lab.
screens=$(build/native/sim/labcheck/labcheck screens "$lab") ||
  { echo "run: labcheck cannot tell the screens $lab needs" >&2; exit 2; }
scripts/build.sh win64 >build/run/build.log 2>&1 || {
  tail -40 build/run/build.log; echo "run: build failed (build/run/build.log)" >&2; exit 2; }
rm -f build/run/euc.dat build/run/native.bin

scripts/lab-session.sh --screens "$screens" --lab "$lab" -- bash -c '
  set -u -o pipefail
  root=$0
  out=$root/build/run
  wine=$JX_WINE64
  labcheck=$root/build/win64/sim/labcheck/labcheck.exe
  . "$root/scripts/lab-console.sh"
  results=$("$root/scripts/lab-collect.sh")
  session_rc=$?
  field() { echo "$results" | sed -n "s/^$1=//p"; }
  value() {
    timeout 60 "$wine" reg query "HKCU\\Software\\Halvern Optics\\JX" /v "$1" 2>/dev/null </dev/null |
      tr -d "\r" | grep -E "^ +$1 +REG_" | sed -E "s/^ +$1 +REG_[A-Z_]+ {4}//"
  }
  dword() { local v; v=$(value "$1"); [ -n "$v" ] && printf "%d" "$v" || echo "(absent)"; }
  ok=1
  enum_rc=$(field enum_exit); collect_rc=$(field collect_exit); pnp=$(field pnp)
  screens=$1
  echo "Lab:             $(basename "$JX_LAB") (monitor ${pnp:-none}; $screens screen(s) of 1280 x 1024)"
  if [ -n "$enum_rc" ]; then
    echo "jx.exe enum:     exit code $enum_rc (a meter was found: 1)"
  else
    echo "jx.exe enum:     did not start"
  fi
  if [ -z "$pnp" ]; then
    echo "jx.exe collect:  not started (the lab has no monitor)"
  elif [ -n "$collect_rc" ]; then
    echo "jx.exe collect $pnp: exit code $collect_rc (measured and saved: 2), $(field collect_ms) ms"
  else
    echo "jx.exe collect $pnp: did not end or did not start"
  fi
  pilot_rc=$(field pilot_exit)
  [ "$session_rc" = 0 ] || { [ -z "$pnp" ] || echo "  the run did not complete: pilot exit ${pilot_rc:-none}"; ok=0; }
  [ "$enum_rc" = 1 ] || ok=0
  [ "$collect_rc" = 2 ] || ok=0
  echo "Registry HKCU\\Software\\Halvern Optics\\JX:"
  echo "  ExitCode       = $(dword ExitCode)"
  text=$(value ExitCodeString)
  if [ -n "$text" ]; then echo "  ExitCodeString = \"$text\""; else echo "  ExitCodeString = (absent)"; fi
  echo "  Meter          = $(dword Meter)"
  [ "$(dword ExitCode)" = 2 ] || ok=0
  dir="$WINEPREFIX/drive_c/ProgramData/Halvern Optics/JX"
  for f in euc.dat native.bin; do
    if [ -f "$dir/$f" ]; then cp "$dir/$f" "$out/$f"; else ok=0; fi
  done
  echo "Output folder:   C:\\ProgramData\\Halvern Optics\\JX (copied to $out)"
  if [ -f "$out/euc.dat" ]; then
    echo "  euc.dat ($(wc -l <"$out/euc.dat") lines of r,g,b,x,y,Y), first lines:"
    head -5 "$out/euc.dat" | tr -d "\r" | sed "s/^/      /"
    echo "      ..."
    check=$(lab_console 60 "$labcheck" euc "$JX_LAB_FILE" "Z:${out//\//\\}\\euc.dat") || ok=0
    echo "    ${check#labcheck: }"
  else
    echo "  euc.dat: missing"
  fi
  if [ -f "$out/native.bin" ]; then
    echo "  native.bin ($(stat -c %s "$out/native.bin") bytes):"
    check=$(lab_console 60 "$labcheck" native "$JX_LAB_FILE" "Z:${out//\//\\}\\native.bin") || ok=0
    echo "    ${check#labcheck: }"
  else
    echo "  native.bin: missing"
  fi
  # testwindow last: it leaves its own "ExitCode" (1) in the key.
  if [ -n "$pnp" ]; then
    shown=$("$root/tests/e2e/testwindow.sh" "$root/build/win64/app/jx.exe" \
            "$root/build/win64/sim/pilot/pilot.exe" "$labcheck" 2>&1)
    if [ $? = 0 ]; then
      echo "jx.exe testwindow $pnp: ${shown#testwindow.sh: $pnp } (closed by its user: 1)"
    else
      echo "jx.exe testwindow $pnp: ${shown#testwindow.sh: }"; ok=0
    fi
  fi
  [ "$ok" = 1 ] && { echo "run: OK"; exit 0; }
  echo "run: the run did not do what it should (see above)"; exit 1
' "$root" "$screens"
