#!/usr/bin/env bash
# Runs one row of the fault matrix (fault-matrix.table) on one of its labs: the row's lab is
# the base lab with the row's settings (derive-lab.py), and collect.sh runs `jx.exe enum` and
# `jx.exe collect` in a lab session of it with the lab line's options, then the row's.
# usage: fault-row.sh JX_EXE PILOT_EXE LABCHECK_EXE TABLE LAB ROW
#   LAB   a lab name of the table ("nvidia", "amd"); ROW a row name
# Exits with collect.sh's code (0 the row holds), or 2 when the table has no such lab or row.
set -u
usage="usage: fault-row.sh JX_EXE PILOT_EXE LABCHECK_EXE TABLE LAB ROW"
jx=${1:?$usage}
pilot=${2:?$usage}
labcheck=${3:?$usage}
table=${4:?$usage}
lab=${5:?$usage}
row=${6:?$usage}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
trim() { sed -E 's/^[[:space:]]+//; s/[[:space:]]+$//'; }

lab_line=$(awk -v name="$lab" '$1 == "lab" && $2 == name {print; exit}' "$table")
[ -n "$lab_line" ] || { echo "fault-row: $table has no lab $lab" >&2; exit 2; }
row_line=$(awk -F'|' -v name="$row" '!/^[[:space:]]*(#|lab |$)/ {n = $1; gsub(/[[:space:]]/, "", n); if (n == name) {print; exit}}' "$table")
[ -n "$row_line" ] || { echo "fault-row: $table has no row $row" >&2; exit 2; }

base=$(echo "$lab_line" | awk '{print $3}')
eval "lab_options=($(echo "$lab_line" | sed -E 's/^[[:space:]]*lab[[:space:]]+[^[:space:]]+[[:space:]]+[^[:space:]]+//'))"
settings=$(echo "$row_line" | cut -d'|' -f3 | trim)
[ "$settings" != - ] || settings=""
read -r -a setting_words <<<"$settings"
eval "row_options=($(echo "$row_line" | cut -d'|' -f4-))"

work=$(mktemp -d "${TMPDIR:-/tmp}/jx-fault-row.XXXXXX")
trap 'rm -rf "$work"' EXIT
derived="$work/$lab-$row.json"
python3 "$here/derive-lab.py" "$root/sim/labs/$base" "$derived" "$lab-$row" "${setting_words[@]}" || exit 2
echo "fault-row: $row on $lab: $base${settings:+ with $settings}"
"$root/scripts/lab-session.sh" --lab "$derived" -- \
  "$here/collect.sh" "$jx" "$pilot" "$labcheck" "${lab_options[@]}" "${row_options[@]}"
