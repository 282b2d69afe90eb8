#!/usr/bin/env bash
# Builds the benchmarks and runs them: every operation repeated, the runs of
# different benchmarks interleaved so that a drift of the machine's speed
# falls on all of them alike, on one processor core. Prints Google
# Benchmark's report, then the medians, the ratios measured side by side in
# this run (FFT2D against FFTW, the program's start against GMT's, ...) and
# each goal met or missed.
#
#   scripts/bench.sh                  everything
#   scripts/bench.sh FFT              only the benchmarks whose names match
#   BENCH_REPETITIONS=5 scripts/bench.sh
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
"$here/scripts/setup.sh" test

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKWEN_TESTS=ON -DBRACKWEN_BENCH=ON > /dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target brackwen_bench
# The workbench's whole-process benchmarks, where the build has the workbench.
if [ -f "$build/menu/brackwen-workbench.so" ] || cmake --build "$build" --target help | grep -q brackwen_floor; then
  cmake --build "$build" -j "${JOBS:-$(nproc)}" --target brackwen-workbench brackwen-gdal brackwen_floor brackwen_lengths brackwen_holes
fi

# One core, the same one for the whole run, where taskset is at hand.
pin=()
if command -v taskset > /dev/null; then pin=(taskset -c "$(( $(nproc) - 1 ))"); fi

"${pin[@]}" "$build/bench/brackwen_bench" \
  --benchmark_filter="${1:-.}" \
  --benchmark_repetitions="${BENCH_REPETITIONS:-15}" \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.05}" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_out="$build/bench-results.json" --benchmark_out_format=json
echo "(all runs: $build/bench-results.json)"

# The presenters' own benchmarks (a key press in the terminal and the
# window), where the build has them.
if cmake --build "$build" --target presenters_bench > /dev/null 2>&1; then
  echo
  echo "== presenters"
  "${pin[@]}" "$build/tests/presenters/presenters_bench" \
    --benchmark_repetitions="${BENCH_REPETITIONS:-15}" --benchmark_min_time="${BENCH_MIN_TIME:-0.05}" \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
fi

# The workbench as a whole process beside GMT's grdfft, the floor of the same
# job and gdalinfo, its threads and its transform lengths.
echo
"$here/scripts/bench-workbench.sh"
