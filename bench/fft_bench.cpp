// The two-dimensional transform, forward then inverse, as the program runs
// it (with its progress lines), beside FFTW's single-precision in-place
// complex transform of the same size and a plain scalar rendering; and the
// progress lines on their own.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/fixture.h"
#include "menu/run.h"
#include "tests/fourier/reference.h"

namespace bw::bench {
namespace {

void tablesFor(Blocks& b, int n) {
  COSTAB(b.COSTABS.COSROW, kDim, n / 4 + 1);
  COSTAB(b.COSTABS.COSCOL, kDim, n / 4 + 1);
}

void FFT2D_ForwardInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScriptedRun run;
  ProgressLine progress(*run);
  fillGrid(*run, n);
  tablesFor(*run, n);
  for (auto _ : state) {
    run->FFT2D(-1, kDim, kDim, n, n, kDim, n, progress);
    run->FFT2D(1, kDim, kDim, n, n, kDim, n, progress);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FFT2D_ForwardInverse)->RangeMultiplier(2)->Range(4, 64);

// The plain rendering; it must give the same bits as FFT2D, or the
// comparison means nothing.
void PlainFFT2D_ForwardInverse(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScriptedRun run;
  ProgressLine progress(*run);
  tablesFor(*run, n);
  // The plain rendering takes its tables 1-based.
  std::array<float, kDim + 1> table{};
  std::copy(run->COSTABS.COSROW, run->COSTABS.COSROW + n / 4 + 1, table.begin() + 1);
  const auto plainFft2d = [&](int is) {
    testing::referenceFft2d(is, run->WKRE, run->WKIM, n, n, table.data(), table.data());
  };
  fillGrid(*run, n);
  run->FFT2D(-1, kDim, kDim, n, n, kDim, n, progress);
  const Wkgrid fast = run->WKGRID;
  fillGrid(*run, n);
  plainFft2d(-1);
  if (std::memcmp(&fast, &run->WKGRID, sizeof fast) != 0) state.SkipWithError("plain rendering differs from FFT2D");
  for (auto _ : state) {
    plainFft2d(-1);
    plainFft2d(1);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(PlainFFT2D_ForwardInverse)->RangeMultiplier(2)->Range(4, 64);

// FFTW's in-place single-precision transforms of an n by n grid, both ways,
// planned with FFTW_MEASURE, on the grid the other benchmarks transform.
class Fftw {
 public:
  explicit Fftw(int n) : data_(fftwf_alloc_complex(static_cast<std::size_t>(n) * n)) {
    forward_ = fftwf_plan_dft_2d(n, n, data_, data_, FFTW_FORWARD, FFTW_MEASURE);
    inverse_ = fftwf_plan_dft_2d(n, n, data_, data_, FFTW_BACKWARD, FFTW_MEASURE);
    const auto grid = std::make_unique<Blocks>();
    fillGrid(*grid, n);
    for (int k = 0; k < n * n; ++k) {
      data_[k][0] = grid->WKRE.v[k % n + kDim * (k / n)];
      data_[k][1] = 0.0f;
    }
  }
  ~Fftw() {
    fftwf_destroy_plan(forward_);
    fftwf_destroy_plan(inverse_);
    fftwf_free(data_);
  }
  Fftw(const Fftw&) = delete;
  Fftw& operator=(const Fftw&) = delete;

  void forwardInverse() {
    fftwf_execute(forward_);
    fftwf_execute(inverse_);
  }

 private:
  fftwf_complex* data_;
  fftwf_plan forward_, inverse_;
};

void FFTW_ForwardInverse(benchmark::State& state) {
  Fftw fftw(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fftw.forwardInverse();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(FFTW_ForwardInverse)->RangeMultiplier(2)->Range(4, 64);

// The progress records of one forward and one inverse transform, as FFT2D
// writes them.
void progressLinesOfAPair(Progress& progress, int n) {
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i <= n; ++i) progress.done("Transforming row ", i, n);
    for (int j = 1; j <= n; ++j) progress.done("Transforming column ", j, n);
  }
}

// A caller that is told of every row and column and shows nothing.
class NoProgress : public Progress {
 public:
  void done(std::string_view, int, int) override {}
};

// FFT2D and FFTW in turn, a forward and inverse pair of each per
// iteration, and FFT2D again with a caller that shows no progress, each
// timed on its own right after an untimed run of its own, so that each
// finds its data in the cache as the others do: a change of the machine's
// speed falls on all alike, which makes this the steadiest comparison.
// "ratio" is FFT2D's time with its progress lines over FFTW's;
// "ratio_without_progress" the same without them.
void FFT2D_PairedWithFFTW(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int n = static_cast<int>(state.range(0));
  Fftw fftw(n);
  ScriptedRun run;
  ProgressLine progress(*run);
  NoProgress quiet;
  fillGrid(*run, n);
  tablesFor(*run, n);
  const auto pair = [&](Progress& p) {
    run->FFT2D(-1, kDim, kDim, n, n, kDim, n, p);
    run->FFT2D(1, kDim, kDim, n, n, kDim, n, p);
    benchmark::ClobberMemory();
  };
  const auto timed = [](auto&& work) {
    work();
    const auto start = Clock::now();
    work();
    return Clock::now() - start;
  };
  Clock::duration ours{}, theirs{}, oursQuiet{};
  for (auto _ : state) {
    const auto withLines = timed([&] { pair(progress); });
    const auto fftwPair = timed([&] {
      fftw.forwardInverse();
      benchmark::ClobberMemory();
    });
    const auto withoutLines = timed([&] { pair(quiet); });
    ours += withLines;
    theirs += fftwPair;
    oursQuiet += withoutLines;
    state.SetIterationTime(std::chrono::duration<double>(withLines + fftwPair).count());
  }
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  state.counters["ratio"] = seconds(ours) / seconds(theirs);
  state.counters["ratio_without_progress"] = seconds(oursQuiet) / seconds(theirs);
}
BENCHMARK(FFT2D_PairedWithFFTW)->Arg(64)->UseManualTime();

// The progress lines on their own.
void ProgressLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScriptedRun run;
  ProgressLine progress(*run);
  for (auto _ : state) progressLinesOfAPair(progress, n);
  state.SetItemsProcessed(state.iterations() * 4 * n);
}
BENCHMARK(ProgressLines)->Arg(64);

// The same records sent to the console one character at a time through the
// DOS character-output interrupt: the way every record went before records
// were handed over whole.
void ProgressLinesByCharacter(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ScriptedRun run;
  // Built beforehand, so only the way to the screen is timed.
  std::vector<std::string> records;
  for (int pass = 0; pass < 2; ++pass)
    for (const char* text : {"Transforming row ", "Transforming column "})
      for (int k = 1; k <= n; ++k)
        records.push_back("\r              " + std::string(text) + formatI(k, 3) + " of " + formatI(n, 3));
  for (auto _ : state)
    for (const std::string& r : records)
      for (char c : r) run->SINTWO(0x0200, 0, 0, static_cast<unsigned char>(c), 0x21);
  state.SetItemsProcessed(state.iterations() * 4 * n);
}
BENCHMARK(ProgressLinesByCharacter)->Arg(64);

}  // namespace
}  // namespace bw::bench
