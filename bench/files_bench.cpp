// Reading and writing a 64 by 64 DSAA grid file, with the progress lines
// the reader and the writer show.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/fixture.h"

namespace bw::bench {
namespace {

constexpr int kSize = 64;

void DSAA_Write(benchmark::State& state) {
  ScriptedRun run;
  Scratch dir;
  const std::string name = dir.file("bench.grd");
  // Filled once, before the loop, so the timing covers the writing alone.
  fillGrid(*run, kSize);
  for (auto _ : state)
    if (!run->WRITESRF(kDim, kDim, kSize, kSize, 0.0f, 630.0f, 0.0f, 630.0f, name)) state.SkipWithError("write failed");
}
BENCHMARK(DSAA_Write);

void DSAA_Read(benchmark::State& state) {
  ScriptedRun run;
  Scratch dir;
  const std::string name = dir.file("bench.grd");
  fillGrid(*run, kSize);
  // The file to read is made here, outside the timed loop.
  if (!run->WRITESRF(kDim, kDim, kSize, kSize, 0.0f, 630.0f, 0.0f, 630.0f, name)) state.SkipWithError("write failed");
  std::string infil, gridid;
  int nrow = 0, ncol = 0;
  float xlo, xhi, ylo, yhi, zlo, zhi;
  for (auto _ : state) {
    // Set anew on each pass, so every read starts from this name whatever the last call left in
    // infil.
    infil = name;
    if (!run->READFILE(infil, gridid, nrow, ncol, xlo, xhi, ylo, yhi, zlo, zhi, run->WKRE))
      state.SkipWithError("read failed");
  }
  // Checked after the loop, on the last read; the sizes start at 0, so values never set also fail
  // here.
  if (nrow != kSize || ncol != kSize) state.SkipWithError("the grid read back has another size");
}
BENCHMARK(DSAA_Read);

}  // namespace
}  // namespace bw::bench
