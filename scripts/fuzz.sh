#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, replays the kept
# regression inputs, then fuzzes each target for a bounded time. Fails on any
# finding. FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-60}"
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DBRACKWEN_WERROR=ON -DBRACKWEN_FUZZ=ON -DBRACKWEN_SANITIZE=ON -DBRACKWEN_BENCH=OFF -DBRACKWEN_WINDOW=OFF > /dev/null
cmake --build "$build" --target fuzz_dsaa fuzz_session -j "${JOBS:-$(nproc)}"

for target in fuzz_dsaa fuzz_session; do
  regressions="$here/tests/fuzz/regressions/$target"
  mkdir -p "$build/work"
  if compgen -G "$regressions/*" > /dev/null; then
    echo "== $target: replaying regression inputs"
    (cd "$build/work" && "$build/fuzz/$target" "$regressions"/*)
  fi
  corpus="$build/corpus/$target"
  mkdir -p "$corpus" "$build/artifacts/$target" "$build/work"
  echo "== $target: fuzzing for $seconds s"
  # Sessions write the files they are told to; they do so in a scratch folder.
  (cd "$build/work" && "$build/fuzz/$target" "$corpus" "$here/tests/fuzz/seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=4096 \
    -artifact_prefix="$build/artifacts/$target/" -print_final_stats=1 2>&1) | tail -n 20
  # libFuzzer's status is lost in the pipe: a finding leaves an artifact.
  if compgen -G "$build/artifacts/$target/*" > /dev/null; then
    echo "$target found a fault: $(ls "$build/artifacts/$target")" >&2
    exit 1
  fi
done
