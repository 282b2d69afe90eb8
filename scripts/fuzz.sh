#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, replays the kept
# regression inputs, then fuzzes each target for a bounded time; the grid
# reader also on inputs of megabytes, where no allocation may pass 64 MB; the
# workbench's readers (DSAA, and the Surfer binaries through GDAL) with no
# allocation past 256 MB; the netCDF-4 chunk reader on changed chunks.
# Fails on any finding. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBRACKWEN_WERROR=ON -DBRACKWEN_FUZZ=ON -DBRACKWEN_SANITIZE=ON -DBRACKWEN_BENCH=OFF -DBRACKWEN_WINDOW=OFF > /dev/null
cmake --build "$build" --target fuzz_dsaa fuzz_session fuzz_readers fuzz_chunks -j "${JOBS:-$(nproc)}"

# The targets keep their scratch files in folders of their own, removed when
# they end; this folder only holds what a crashed run could not remove.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# fuzz TARGET LABEL CORPUS... -- OPTIONS...: one bounded run, failing on a finding.
fuzz() {
  local target="$1" label="$2"
  shift 2
  local artifacts="$build/artifacts/$label"
  mkdir -p "$artifacts"
  (cd "$work" && "$build/fuzz/$target" "$@" -timeout=10 -artifact_prefix="$artifacts/" -print_final_stats=1 2>&1) |
    tail -n 20
  # libFuzzer's status is lost in the pipe: a finding leaves an artifact.
  if compgen -G "$artifacts/*" > /dev/null; then
    echo "$label found a fault: $(ls "$artifacts")" >&2
    exit 1
  fi
}

for target in fuzz_dsaa fuzz_session fuzz_readers fuzz_chunks; do
  regressions="$here/tests/fuzz/regressions/$target"
  if compgen -G "$regressions/*" > /dev/null; then
    echo "== $target: replaying regression inputs"
    (cd "$work" && "$build/fuzz/$target" "$regressions"/*)
  fi
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: fuzzing for $seconds s"
  limit=()
  case "$target" in fuzz_readers | fuzz_chunks) limit=(-malloc_limit_mb=256) ;; esac
  fuzz "$target" "$target" "$corpus" "$here/tests/fuzz/seeds/$target" \
    -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=4096 "${limit[@]}"
done

# Long files: seeds of a megabyte (a long line of values, one long value,
# NUL bytes), grown up to 4 MB; memory must stay bounded whatever they hold.
long="$build/corpus/fuzz_dsaa_long"
mkdir -p "$long"
header=$'DSAA\n4 4\n0 3\n0 3\n1 16\n'
{ printf '%s1 2 3 4' "$header"; head -c 524288 /dev/zero | tr '\0' '5' | sed 's/5/ 5/g'; printf '\n5 6 7 8\n9 10 11 12\n13 14 15 16\n'; } \
  > "$long/long-line"
{ printf '%s1 2 ' "$header"; head -c 1048576 /dev/zero | tr '\0' '7'; printf ' 4\n'; } > "$long/long-value"
head -c 1048576 /dev/zero > "$long/nul-bytes"
long_seconds=$(( seconds / 4 > 5 ? seconds / 4 : 5 ))
echo "== fuzz_dsaa: long inputs for $long_seconds s"
fuzz fuzz_dsaa fuzz_dsaa_long "$long" -max_total_time="$long_seconds" -max_len=4194304 -len_control=0 \
  -malloc_limit_mb=64 -rss_limit_mb=2048
