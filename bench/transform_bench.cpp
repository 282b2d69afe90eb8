// The filter's transform on the workbench's workspace, timed in turn in each
// iteration: forward, the factors over the whole spectrum and inverse, three
// passes over the columns; then the same done strip by strip while each
// strip is in cache (Workspace::filter). "ratio" is the second's time over
// the first's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <vector>

#include "core/workspace.h"

namespace bw::bench {
namespace {

// A low-pass of the spectrum's elements a, c0..c1, FFTW's scale divided out.
class LowPass {
 public:
  explicit LowPass(const brackwen::Workspace& ws)
      : scale_(1 / (static_cast<double>(ws.rows()) * static_cast<double>(ws.cols()))) {
    for (long a = 0; a < ws.rows(); ++a) {
      const double p = static_cast<double>(a <= ws.rows() / 2 ? a : a - ws.rows()) / static_cast<double>(ws.rows());
      ku2_.push_back(p * p);
    }
    for (long b = 0; b < ws.halfCols(); ++b) kv2_.push_back(std::pow(static_cast<double>(b) / ws.cols(), 2));
  }

  void multiply(brackwen::Workspace& ws, long a0, long a1, long c0, long c1) const {
    for (long a = a0; a < a1; ++a) {
      std::complex<double>* row = ws.spectrumRow(a);
      for (long b = c0; b < c1; ++b) {
        const double t = (ku2_[a] + kv2_[b]) * 400, t2 = t * t;
        row[b] *= scale_ / (1 + t2 * t2);
      }
    }
  }

 private:
  double scale_;
  std::vector<double> ku2_, kv2_;
};

void TransformFusedPaired(benchmark::State& state) {
  const long n = state.range(0);
  brackwen::Workspace ws(n, n, static_cast<int>(state.range(1)));
  brackwen::parallelRows(n, ws.threads(), [&](long from, long to) {
    for (long r = from; r < to; ++r)
      for (long c = 0; c < n; ++c) ws.row(r)[c] = std::sin(0.01 * static_cast<double>(r)) * std::cos(0.02 * c);
  });
  const LowPass lowPass(ws);
  double passes = 0, fused = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    ws.forward();
    brackwen::parallelRows(n, ws.threads(),
                           [&](long from, long to) { lowPass.multiply(ws, from, to, 0, ws.halfCols()); });
    ws.inverse();
    const auto t1 = std::chrono::steady_clock::now();
    ws.filter([&](long c0, long c1) { lowPass.multiply(ws, 0, n, c0, c1); });
    const auto t2 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ws.row(0));
    passes += std::chrono::duration<double>(t1 - t0).count();
    fused += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["ratio"] = fused / passes;
  state.counters["passes_s"] = passes / static_cast<double>(state.iterations());
  state.counters["fused_s"] = fused / static_cast<double>(state.iterations());
}
BENCHMARK(TransformFusedPaired)
    ->ArgNames({"n", "threads"})
    ->Args({2304, 8})
    ->Args({6144, 1})
    ->Args({6144, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bw::bench
