#!/usr/bin/env bash
# Runs one row of the back-end choice table (backend-choice.table): the row's lab is its base lab
# with the row's settings (derive-lab.py), and collect.sh runs `jx.exe enum` and `jx.exe collect`
# in a lab session of it (with the row's screens) with the row's options.
# usage: backend-row.sh JX_EXE PILOT_EXE LABCHECK_EXE TABLE ROW
# Exits with collect.sh's code (0 the row holds), or 2 when the table has no such row.
set -u
usage="usage: backend-row.sh JX_EXE PILOT_EXE LABCHECK_EXE TABLE ROW"
jx=${1:?$usage}
pilot=${2:?$usage}
labcheck=${3:?$usage}
table=${4:?$usage}
row=${5:?$usage}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
trim() { sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'; }

line=$(awk -F'|' -v name="$row" '!/^[[:space:]]*(#|$)/ {n = $1; gsub(/[[:space:]]/, "", n); if (n == name) {print; exit}}' "$table")
[ -n "$line" ] || { echo "backend-row: $table has no row $row" >&2; exit 2; }
base=$(echo "$line" | cut -d'|' -f2 | trim)
screens=$(echo "$line" | cut -d'|' -f3 | trim)
settings=$(echo "$line" | cut -d'|' -f4 | trim)
[ "$settings" != - ] || settings=""
eval "setting_words=($settings)"
eval "row_options=($(echo "$line" | cut -d'|' -f5-))"
case "$screens" in [1-4]) ;; *) echo "backend-row: $row: screens '$screens'" >&2; exit 2 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/jx-backend-row.XXXXXX")
trap 'rm -rf "$work"' EXIT
derived="$work/backend-$row.json"
python3 "$here/derive-lab.py" "$root/sim/labs/$base" "$derived" "backend-$row" "${setting_words[@]}" || exit 2
echo "backend-row: $row: $base${settings:+ with $settings}, $screens screen(s)"
"$root/scripts/lab-session.sh" --screens "$screens" --lab "$derived" -- \
  "$here/collect.sh" "$jx" "$pilot" "$labcheck" "${row_options[@]}"
