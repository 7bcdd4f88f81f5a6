#!/usr/bin/env bash
# Lists every C and C++ source of the tree that clang-format would change, and fails when there
# is one. With --fix it formats them in place instead. Uses clang-format-14, the distribution's.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tool=${JX_CLANG_FORMAT:-clang-format-14}
command -v "$tool" >/dev/null || { echo "check-format: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
fix=0
[ "${1:-}" = --fix ] && fix=1
differ=0
while IFS= read -r -d '' file; do
  if [ $fix = 1 ]; then
    "$tool" --style=file -i "$file"
  elif ! "$tool" --style=file "$file" | cmp -s - "$file"; then
    echo "check-format: $file differs from .clang-format"
    differ=$((differ + 1))
  fi
done < <(git ls-files -z -- '*.c' '*.cpp' '*.h')
if [ $differ -gt 0 ]; then
  echo "check-format: $differ file(s) differ; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
exit 0
