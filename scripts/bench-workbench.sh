#!/usr/bin/env bash
# The workbench as a whole process, side by side in one interleaved run:
#
#  - a low-pass with mirror edges of an n x n grid of 4-byte reals read from
#    a netCDF file, against GMT's `gmt grdfft -N+d` of the same file and
#    against the floor of the same job (bench/floor.cpp: read, the forward
#    and inverse transform of the same extended array on the same threads,
#    write), the three run in turn;
#  - the workbench on 1, 2, 4 and 8 threads at the largest size;
#  - the blank fill's share of a run: a 4096 x 4096 grid a tenth blank
#    (bench/holedgrid.h) against the same grid whole, the time the blanks
#    add over the time of the run with them;
#  - a 64 x 64 DSAA job against `gdalinfo` of the same file;
#  - the sweep of every transform length between 256 and 32768
#    (bench/lengths.cpp), on one thread;
#
# then the medians, the ratios and each goal met or MISSED. The load of the
# machine is printed before and after: the ratios hold within one run, the
# times only on a quiet machine.
#
#   scripts/bench-workbench.sh
#   BENCH_WORKBENCH_SIZES="1500 4096" BENCH_WORKBENCH_RUNS=3 scripts/bench-workbench.sh
#   BENCH_WORKBENCH_SWEEP=0 ...       without the length sweep
#
# Needs the build (build/menu/brackwen, build/bench/brackwen_floor,
# brackwen_lengths and brackwen_holes), gmt, gdalinfo and GNU time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BENCH_BUILD:-$here/build}"
program="$build/menu/brackwen"
floor="$build/bench/brackwen_floor"
lengths="$build/bench/brackwen_lengths"
holes="$build/bench/brackwen_holes"
runs="${BENCH_WORKBENCH_RUNS:-5}"
sizes="${BENCH_WORKBENCH_SIZES:-1500 2000 3000 4096}"
thread_counts="1 2 4 8"
for tool in gmt gdalinfo /usr/bin/time "$program" "$floor" "$lengths" "$holes"; do
  command -v "$tool" > /dev/null || { echo "bench-workbench: $tool is not there (scripts/setup.sh test; the build)"; exit 1; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"  # where GMT keeps its history file

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# "SECONDS KILOBYTES" of one run of the command: wall time and peak memory.
timed() {
  local t0=$EPOCHREALTIME
  /usr/bin/time -o "$work/mem" -f "%M" "$@" > /dev/null 2>&1 || { echo "bench-workbench: failed: $*" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f", b - a }') $(tail -1 "$work/mem")"
}

goals=()
goal() {  # NAME VALUE <=|>= LIMIT
  local verdict
  verdict=$(awk -v v="$2" -v l="$4" -v op="$3" 'BEGIN { print ((op == "<=") ? (v <= l) : (v >= l)) ? "met" : "MISSED" }')
  goals+=("$(printf '   %-50s %7s  (goal %s %s: %s)' "$1" "$2" "$3" "$4" "$verdict")")
}

echo "== the workbench beside GMT and the floor ($runs runs each, interleaved; load: $(cut -d' ' -f1-3 /proc/loadavg))"
declare -A seconds
largest=""
for n in $sizes; do
  last=$(( n - 1 ))
  grid="$work/grid$n.nc"
  # A buried mass on a regional gradient with a little short-wavelength noise.
  gmt grdmath -R0/$last/0/$last -I1 X $(( n / 2 )) SUB 2 POW Y $(( n / 3 )) SUB 2 POW ADD 400 ADD 1.5 POW INV \
    4e6 MUL X 0.01 MUL ADD Y 0.02 MUL SUB 0 0.1 NRAND ADD = "$grid"
  ours=() theirs=() least=() peak=0
  for (( k = 0; k < runs; k++ )); do
    read -r t kb < <(timed "$program" filter "$grid" "$work/ours.nc" --lowpass 64 --quiet)
    ours+=("$t"); (( kb > peak )) && peak=$kb
    read -r t kb < <(timed gmt grdfft "$grid" -F-/64/8 -N+d -G"$work/gmt.nc")
    theirs+=("$t")
    read -r t kb < <(timed "$floor" "$grid" "$work/floor.nc")
    least+=("$t")
  done
  N=$("$lengths" --length "$n")
  array_mb=$(awk -v N="$N" -v n="$n" 'BEGIN { printf "%.0f", (N * (int(N / 2) + 1) * 16 + n * n * 4) / 1048576 }')
  ours_s=$(printf '%s\n' "${ours[@]}" | median)
  gmt_s=$(printf '%s\n' "${theirs[@]}" | median)
  floor_s=$(printf '%s\n' "${least[@]}" | median)
  seconds[$n]=$ours_s
  largest=$n
  printf '   %5d^2 (transform %d^2)  brackwen %.3f s  gmt %.3f s  floor %.3f s  peak %d MiB\n' \
    "$n" "$N" "$ours_s" "$gmt_s" "$floor_s" $(( peak / 1024 ))
  goal "brackwen / gmt at ${n}^2" "$(ratio "$ours_s" "$gmt_s")" "<=" 0.5
  goal "brackwen / floor at ${n}^2" "$(ratio "$ours_s" "$floor_s")" "<=" 1.3
  peak_ratio=$(ratio "$(( peak / 1024 ))" "$array_mb")
  peak_line="peak / (complex array + grid, $array_mb MiB) at ${n}^2"
done
# The libraries' own memory (some 40 MiB with GDAL's) counts least at the
# largest size.
goal "$peak_line" "$peak_ratio" "<=" 1.15
if [ -n "${seconds[3000]:-}" ] && [ -n "${seconds[4096]:-}" ]; then
  goal "time per node, 3000^2 / 4096^2" \
    "$(awk -v a="${seconds[3000]}" -v b="${seconds[4096]}" 'BEGIN { printf "%.2f", (a / 9000000) / (b / 16777216) }')" "<=" 2
fi

echo "== threads at ${largest}^2 ($runs runs each, interleaved)"
declare -A by_threads
for (( k = 0; k < runs; k++ )); do
  for t in $thread_counts; do
    read -r s kb < <(timed "$program" filter "$work/grid$largest.nc" "$work/ours.nc" --lowpass 64 --quiet --threads "$t")
    by_threads[$t]+="$s "
  done
done
line="  "
for t in $thread_counts; do
  by_threads[$t]=$(printf '%s\n' ${by_threads[$t]} | median)
  line+=" $t: ${by_threads[$t]} s"
done
echo "$line"
goal "8 threads vs 1 at ${largest}^2 (times faster)" "$(ratio "${by_threads[1]}" "${by_threads[8]}")" ">=" 3.5

# Twice the runs, each pair in the other order from the last: on a virtual
# machine the time a run takes to touch its fresh memory can depend on the
# run before it, which a fixed order would charge to one side.
echo "== the blank fill's share of a run: 4096^2, a tenth blank in holes of 2 to 64 nodes, beside the grid whole ($((2 * runs)) runs each, interleaved, in turns)"
"$holes" "$work/holed.nc"
"$holes" "$work/whole.nc" --whole
holed=() whole=()
run_holed() { read -r s kb < <(timed "$program" filter "$work/holed.nc" "$work/ours.nc" --lowpass 2000 --quiet); holed+=("$s"); }
run_whole() { read -r s kb < <(timed "$program" filter "$work/whole.nc" "$work/ours.nc" --lowpass 2000 --quiet); whole+=("$s"); }
for (( k = 0; k < 2 * runs; k++ )); do
  if (( k % 2 )); then run_whole; run_holed; else run_holed; run_whole; fi
done
holed_s=$(printf '%s\n' "${holed[@]}" | median)
whole_s=$(printf '%s\n' "${whole[@]}" | median)
printf '   with blanks %.3f s  whole %.3f s\n' "$holed_s" "$whole_s"
goal "blank fill's share of a 4096^2 run, a tenth blank" \
  "$(awk -v h="$holed_s" -v w="$whole_s" 'BEGIN { printf "%.2f", (h - w) / h }')" "<=" 0.2

echo "== a 64 x 64 DSAA job beside gdalinfo (20 of each, $runs times, interleaved)"
awk 'BEGIN { print "DSAA"; print "64 64"; print "0 63"; print "0 63"; print "0 1"
             for (r = 0; r < 64; r++) { line = ""; for (c = 0; c < 64; c++) line = line sprintf("%.4f ", sin(r * c)); print line } }' \
  > "$work/small.grd"
small=() info=()
repeat() { local t0=$EPOCHREALTIME; for (( i = 0; i < 20; i++ )); do "$@" > /dev/null 2>&1; done
           awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.5f", (b - a) / 20 }'; }
for (( k = 0; k < runs; k++ )); do
  small+=("$(repeat "$program" filter "$work/small.grd" "$work/small_out.grd" --lowpass 8 --quiet)")
  info+=("$(repeat gdalinfo "$work/small.grd")")
done
small_s=$(printf '%s\n' "${small[@]}" | median)
info_s=$(printf '%s\n' "${info[@]}" | median)
printf '   brackwen filter %.1f ms  gdalinfo %.1f ms\n' "$(awk -v s="$small_s" 'BEGIN { print s * 1000 }')" \
  "$(awk -v s="$info_s" 'BEGIN { print s * 1000 }')"
goal "64^2 DSAA job / gdalinfo" "$(ratio "$small_s" "$info_s")" "<=" 0.5

if [ "${BENCH_WORKBENCH_SWEEP:-1}" != 0 ]; then
  # On one thread: each block of rows or columns runs a plan of one thread,
  # so a length's rate is its one-thread plan's, and a busy machine's
  # scheduling does not enter it.
  echo "== the transform lengths 256 to 32768 (n x 256 and 256 x n, one thread, the fastest of 3 passes)"
  "$lengths" --threads 1 --side 256 --runs 2 --passes 3 > "$work/sweep.txt"
  grep ' slow' "$work/sweep.txt" | sed 's/^/   /' || true
  tail -1 "$work/sweep.txt" | sed 's/^/   /'
  goal "worst length / median of its neighbours" "$(tail -1 "$work/sweep.txt" | awk '{ print $4 }')" "<=" 1.5
fi

echo "== goals (load now: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%s\n' "${goals[@]}"
