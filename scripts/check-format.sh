#!/usr/bin/env bash
# Lists every C and C++ source of the tree that clang-format would change, and fails when there
# is one. With --fix it formats them in place instead. Uses clang-format-14, the distribution's.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tool=${JX_CLANG_FORMAT:-clang-format-14}
command -v "$tool" >/dev/null || { echo "check-format: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
sources() { git ls-files -z -- '*.c' '*.cpp' '*.h'; }
jobs=$(nproc)
if [ "${1:-}" = --fix ]; then
  sources | xargs -0 -r -n 32 -P "$jobs" "$tool" --style=file -i
  exit $?
fi
# clang-format names each place it would change; one line per file is enough. A run that fails
# without naming a file is the tool's own failure.
output=$(sources | xargs -0 -r -n 32 -P "$jobs" "$tool" --style=file --dry-run -Werror 2>&1)
status=$?
report=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
if [ -n "$report" ]; then
  sed 's/^/check-format: /; s/$/ differs from .clang-format/' <<<"$report"
  echo "check-format: $(wc -l <<<"$report") file(s) differ; scripts/check-format.sh --fix formats them" >&2
  exit 1
fi
if [ $status != 0 ]; then
  echo "check-format: $tool failed:" >&2
  head -20 <<<"$output" >&2
  exit 2
fi
exit 0
