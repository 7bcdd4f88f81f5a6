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
# Wine lets root write read-only files: a row that needs them refused runs its session as the
# unprivileged lab user (scripts/setup.sh makes it), with a home and session folder of its own.
as_user=()
if [ "$(id -u)" = 0 ] && printf '%s\n' "${row_options[@]}" | grep -qx read-only; then
  user=${JX_LAB_USER:-jxlab}
  id "$user" >/dev/null 2>&1 || { echo "fault-row: no user $user (run scripts/setup.sh)" >&2; exit 2; }
  chmod 755 "$work"
  mkdir -p "$work/home" && chown "$user" "$work/home"
  as_user=(runuser -u "$user" -- env HOME="$work/home" JX_SESSION_ROOT="$work/home/sessions")
  # The user must reach the tree: a checkout below a folder closed to other users cannot show
  # the row, which is then skipped (CTest's code 77), loudly.
  if ! runuser -u "$user" -- test -x "$root/scripts/lab-session.sh" -a -r "$jx"; then
    echo "fault-row: SKIPPED $row: the unprivileged user $user cannot read $root (a folder above it is closed to other users)" >&2
    exit 77
  fi
fi
derived="$work/$lab-$row.json"
python3 "$here/derive-lab.py" "$root/sim/labs/$base" "$derived" "$lab-$row" "${setting_words[@]}" || exit 2
echo "fault-row: $row on $lab: $base${settings:+ with $settings}"
"${as_user[@]}" "$root/scripts/lab-session.sh" --lab "$derived" -- \
  "$here/collect.sh" "$jx" "$pilot" "$labcheck" "${lab_options[@]}" "${row_options[@]}"
