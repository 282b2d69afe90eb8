#!/usr/bin/env bash
# The workbench as a whole process, side by side with GMT's grdfft in the
# same run: a low-pass with mirror edges of an n x n grid of 4-byte reals
# read from the same netCDF file, the runs of the two interleaved. Prints the
# median times, their ratio, the peak memory against the extended complex
# array, and each goal met or missed.
#
#   scripts/bench-workbench.sh                    4096 x 4096, 3 runs each
#   BENCH_WORKBENCH_SIZES="4096 8192" BENCH_WORKBENCH_RUNS=1 scripts/bench-workbench.sh
#
# Needs the build (build/menu/brackwen), gmt and GNU time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$here/build/menu/brackwen"
runs="${BENCH_WORKBENCH_RUNS:-3}"
sizes="${BENCH_WORKBENCH_SIZES:-4096}"
for tool in gmt /usr/bin/time; do
  command -v "$tool" > /dev/null || { echo "bench-workbench: $tool is not installed (scripts/setup.sh test)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"  # where GMT keeps its history file

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The transform length of the workbench for n nodes: a margin of half the
# grid, rounded up to a length of no prime factor above 7.
length() {
  local n=$(( $1 + ($1 + 1) / 2 ))
  while :; do
    local m=$n
    for p in 2 3 5 7; do while (( m % p == 0 )); do m=$(( m / p )); done; done
    (( m == 1 )) && { echo $n; return; }
    n=$(( n + 1 ))
  done
}

for n in $sizes; do
  last=$(( n - 1 ))
  grid="$work/grid$n.nc"
  # A buried mass on a regional gradient with a little short-wavelength noise.
  gmt grdmath -R0/$last/0/$last -I1 X $(( n / 2 )) SUB 2 POW Y $(( n / 3 )) SUB 2 POW ADD 400 ADD 1.5 POW INV \
    4e6 MUL X 0.01 MUL ADD Y 0.02 MUL SUB 0 0.1 NRAND ADD = "$grid"
  ours=() theirs=() ours_kb=0 theirs_kb=0
  for (( k = 0; k < runs; k++ )); do
    read -r t kb < <(/usr/bin/time -f "%e %M" "$program" filter "$grid" "$work/ours.nc" --lowpass 64 --quiet 2>&1 >/dev/null | tail -1)
    ours+=("$t"); (( kb > ours_kb )) && ours_kb=$kb
    read -r t kb < <(/usr/bin/time -f "%e %M" gmt grdfft "$grid" -F-/64/8 -G"$work/gmt.nc" 2>&1 >/dev/null | tail -1)
    theirs+=("$t"); (( kb > theirs_kb )) && theirs_kb=$kb
  done
  N=$(length "$n")
  complex_mb=$(awk -v n="$N" 'BEGIN { printf "%.0f", n * (int(n / 2) + 1) * 16 / 1048576 }')
  ours_s=$(printf '%s\n' "${ours[@]}" | median)
  theirs_s=$(printf '%s\n' "${theirs[@]}" | median)
  ratio=$(awk -v a="$ours_s" -v b="$theirs_s" 'BEGIN { printf "%.2f", a / b }')
  peak_ratio=$(awk -v kb="$ours_kb" -v mb="$complex_mb" 'BEGIN { printf "%.2f", kb / 1024 / mb }')
  echo "== workbench low-pass, ${n} x ${n} (transform ${N} x ${N}, ${runs} runs each, interleaved)"
  echo "   brackwen filter   median ${ours_s} s   peak $(( ours_kb / 1024 )) MiB"
  echo "   gmt grdfft        median ${theirs_s} s   peak $(( theirs_kb / 1024 )) MiB"
  echo "   time ratio brackwen / gmt: ${ratio}  (goal at most 0.5: $(awk -v r="$ratio" 'BEGIN { print (r <= 0.5) ? "met" : "missed" }'))"
  echo "   peak / extended complex array (${complex_mb} MiB): ${peak_ratio}  (goal at most 3: $(awk -v r="$peak_ratio" 'BEGIN { print (r <= 3) ? "met" : "missed" }'))"
done
