#!/usr/bin/env bash
# Lists the writable data of the program's own object code (its libraries
# and its entry point) and fails on any symbol not in scripts/globals.allow:
# every piece of a run's state belongs to the run object, so a mutable
# global or a function-local static is a fault. Tests, benchmarks, fuzz
# harnesses and build-time tools are not the program and are not checked.
# Usage: scripts/globals.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/globals.sh BUILD_DIR}"

mapfile -t objects < <(find "$build" \( -name '*.a' -o -path '*/menu/CMakeFiles/brackwen.dir/*.o' -o -path '*/core/CMakeFiles/brackwen_core.dir/*.o' \) \
  -not -path '*/tests/*' -not -path '*/bench/*' -not -path '*/fuzz/*' -not -path '*/packaging/*' \
  -not -name 'libscreen_font_tools.a' | sort)
if [ "${#objects[@]}" -eq 0 ]; then
  echo "globals: no object code found under $build" >&2
  exit 1
fi

# Object symbols in sections written at run time: .data, .bss and their
# thread-local and per-symbol kin; .data.rel.ro is read-only once loaded.
writable=$(objdump -t "${objects[@]}" 2>/dev/null |
  awk '$0 ~ / O / {
         for (i = 1; i <= NF; ++i)
           if ($i ~ /^\.(data|bss|tdata|tbss)/ && $i !~ /^\.data\.rel\.ro/) { print $NF; break }
       }' | c++filt | sort -u)

allowed=$(grep -v '^\s*\(#\|$\)' "$here/scripts/globals.allow" || true)
unexpected=$(printf '%s\n' "$writable" | grep -v '^$' | grep -vxEf <(printf '%s\n' "$allowed") || true)
if [ -n "$unexpected" ]; then
  echo "globals: mutable global or static state in the program (give it to the run object):" >&2
  sed 's/^/  /' <<<"$unexpected" >&2
  exit 1
fi
echo "globals: no mutable global state beyond scripts/globals.allow"
