// The blank fill's share of a workbench filter run: a 4096 x 4096 grid of
// a smooth field with a tenth of its nodes blank, in holes of many sizes
// (and, besides, in many small holes or in a few big ones), low-passed;
// and the fill alone on the same grid, in the same run; on all threads, and
// both on one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/holedgrid.h"
#include "brackwen/filter.h"
#include "core/treatment.h"

namespace bw::bench {
namespace {

constexpr int kSize = kHoledSize;

// Each iteration times the fill, then the whole filter run, on fresh copies;
// "ratio" is the fill's share of the run.
void FillShare(benchmark::State& state, int smallest, int largest, int threads) {
  const brackwen::Grid holed = holedGrid(smallest, largest);
  const std::vector<brackwen::Operation> ops = {{brackwen::OpKind::LowPass, 2000, 0, 0, {}}};
  double fill = 0, run = 0;
  for (auto _ : state) {
    std::vector<float> z = holed.z;
    const auto t0 = std::chrono::steady_clock::now();
    brackwen::fillBlanks(z, kSize, kSize, threads);
    const auto t1 = std::chrono::steady_clock::now();
    brackwen::Grid g = holed;
    brackwen::filterGrid(g, ops, {.threads = threads});
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(z.data());
    fill += std::chrono::duration<double>(t1 - t0).count();
    run += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = fill / run;
  state.counters["fill_s"] = fill / static_cast<double>(state.iterations());
  state.counters["run_s"] = run / static_cast<double>(state.iterations());
}

void FillShareOfFilter4096(benchmark::State& state) { FillShare(state, 2, 64, 0); }
BENCHMARK(FillShareOfFilter4096)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FillShare, ManySmallHoles4096, 2, 8, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FillShare, FewBigHoles4096, 100, 400, 0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(FillShare, OnOneThread4096, 2, 64, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace bw::bench
