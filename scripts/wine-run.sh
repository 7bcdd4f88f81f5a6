#!/usr/bin/env bash
# Runs one Windows program under the 64-bit Wine loader. It needs the Wine session that
# scripts/lab-session.sh starts (WINEPREFIX and DISPLAY set).
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: no lab session (WINEPREFIX is not set); run through scripts/lab-session.sh" >&2
  exit 125
fi
exec "${JX_WINE64:-/usr/lib/wine/wine64}" "$@"
