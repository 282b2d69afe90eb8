#!/usr/bin/env bash
# The house style of .clang-format over every C++ file of the tree.
# Usage: scripts/format.sh          check; lists the files that differ, fails if any
#        scripts/format.sh --fix    rewrites them in the house style
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
  --fix) clang-format -i "${files[@]}" ;;
  "")
    differ=()
    for f in "${files[@]}"; do
      clang-format --dry-run -Werror "$f" > /dev/null 2>&1 || differ+=("$f")
    done
    if [ "${#differ[@]}" -gt 0 ]; then
      echo "format: not in the house style (scripts/format.sh --fix rewrites them):" >&2
      printf '  %s\n' "${differ[@]}" >&2
      exit 1
    fi
    echo "format: every C++ file in the house style" ;;
  *) echo "usage: scripts/format.sh [--fix]" >&2; exit 2 ;;
esac
