#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every C++ file of the
# build's compilation database and fails on any finding.
# Usage: scripts/tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/tidy.sh BUILD_DIR [JOBS]}"
jobs="${2:-$(nproc)}"

# clang-tidy reads the GCC build's commands; options only GCC knows are
# dropped for it.
db="$build/tidy"
mkdir -p "$db"
sed -e 's/ -fvect-cost-model=[a-z]*//g' "$build/compile_commands.json" > "$db/compile_commands.json"

# The generated font tables are data, not code anyone writes.
files=$(grep -o '"file": *"[^"]*"' "$db/compile_commands.json" | sed 's/"file": *"//; s/"$//' |
  grep "^$here/" | grep -v '/fontdata\.cpp$' | sort -u)
if run-clang-tidy -quiet -p "$db" -j "$jobs" $files > "$db/findings.txt" 2>&1; then
  echo "clang-tidy: no findings"
else
  grep -E 'warning:|error:' "$db/findings.txt" | sort -u >&2 || cat "$db/findings.txt" >&2
  echo "clang-tidy: findings above (the checks are in .clang-tidy)" >&2
  exit 1
fi
