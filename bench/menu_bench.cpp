// Each menu operation on a 64 by 64 grid as the menu runs it: the screen
// cleared, WKGRID restored from ORGRID, the filter's dialogue answered from
// a prepared string, the weighting, POWER2D and the inverse transform with
// their progress lines (the drawing that follows is measured on its own).
// Menu/ is the program's own work (a host that shows nothing);
// MenuHeadless/ adds the headless presenter's transcript of every screen.
// Then the steps alone: the restore, each weighting, POWER2D.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/fixture.h"

namespace bw::bench {
namespace {

constexpr int kSize = 64;

// What the menu hands the filters besides the sizes.
struct Answers {
  int NBORD = 0, IDERIV = 0;
  float FLO = 0, FHI = 0;
  std::string OUTFIL;
};

struct Operation {
  const char* name;
  const char* typed;  // the answers to the dialogue
  void (*run)(Run&, const Sizes&, Answers&);
};

#define BW_AREA(s) (s).MDROW, (s).MDCOL, (s).NROW, (s).NCOL, (s).MDF, (s).NBIG, 0.0f, 1.0f, 0.0f, 1.0f

// Choice P without its drawing: the power spectrum put in the corner of
// the workspace, zeros elsewhere.
void spectrumView(Run& r, const Sizes& s, Answers&) {
  const int nprow = s.NROW / 2 + 1, npcol = s.NCOL / 2 + 1;
  for (int i = 1; i <= s.NROW; ++i)
    for (int j = 1; j <= s.NCOL; ++j) r.WKRE(i, j) = (i > nprow || j > npcol) ? 0.0f : r.PSPEC(i, j);
}

// clang-format off
const Operation kOperations[] = {
    {"L_lowpass", "8\n", [](Run& r, const Sizes& s, Answers& a) { r.LOPAS(BW_AREA(s), a.NBORD, a.FLO, a.FHI, a.OUTFIL); }},
    {"H_highpass", "8\n", [](Run& r, const Sizes& s, Answers& a) { r.HIPAS(BW_AREA(s), a.NBORD, a.FLO, a.FHI, a.OUTFIL); }},
    {"B_bandpass", "16\n4\n",
     [](Run& r, const Sizes& s, Answers& a) { r.BPASS(BW_AREA(s), a.NBORD, a.FLO, a.FHI, a.OUTFIL); }},
    {"R_bandreject", "8\n4\n",
     [](Run& r, const Sizes& s, Answers& a) { r.NOTCH(BW_AREA(s), a.NBORD, a.FLO, a.FHI, a.OUTFIL); }},
    {"C_continuation", "2\n", [](Run& r, const Sizes& s, Answers& a) { r.CONTSUB(BW_AREA(s), a.OUTFIL); }},
    {"V_derivative", "2\n",
     [](Run& r, const Sizes& s, Answers& a) {
       r.WCHDERIV(a.IDERIV);
       r.SVDSUB(BW_AREA(s), a.IDERIV, a.OUTFIL);
     }},
    {"A_azimuth", "-45\n45\n",
     [](Run& r, const Sizes& s, Answers& a) { r.AZFILT(BW_AREA(s), a.NBORD, a.FLO, a.FHI, a.OUTFIL); }},
    {"S_unfiltered", "", [](Run& r, const Sizes& s, Answers& a) { r.PLTORG(BW_AREA(s), a.OUTFIL, r); }},
    {"P_spectrum", "", spectrumView},
};
// clang-format on

void menuOperation(benchmark::State& state, const Operation& op, Shown shown) {
  ScriptedRun run(shown);
  const Sizes s = storeGrid(*run, kSize);
  Answers a;
  for (auto _ : state) {
    run.type(op.typed);
    run->CLS();
    restore(*run, s);
    run->CLS();
    op.run(*run, s, a);
    benchmark::ClobberMemory();
  }
}

// The steps, each after a fresh copy of the stored spectrum (the copy is
// measured alone as CopySpectrum), since a weighting applied again and
// again would drive the values to zero or past the range of the reals.
struct Step {
  const char* name;
  void (*run)(Run&, const Sizes&);
};

const Step kSteps[] = {
    {"CopySpectrum", [](Run&, const Sizes&) {}},
    {"LOPAS2D", [](Run& r, const Sizes& s) { r.LOPAS2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL, 4, 0.125f, 0.125f, 1.0f); }},
    {"HIPAS2D", [](Run& r, const Sizes& s) { r.HIPAS2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL, 4, 0.125f, 0.125f, 1.0f); }},
    {"CONT2D", [](Run& r, const Sizes& s) { r.CONT2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL, 2.0f, 1.0f); }},
    {"VDRV2D_2", [](Run& r, const Sizes& s) { r.VDRV2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL, 2, 1.0f); }},
    {"AZFLT1_AZFLT2",
     [](Run& r, const Sizes& s) {
       const int nx2 = s.NROW / 2, ny2 = s.NCOL / 2;
       r.AZFLT1(nx2 + 1, ny2 + 1, nx2, ny2, s.NROW + 2, s.NCOL + 2, -0.907f, -0.785f, 0.0f, 0.0f);
       r.AZFLT2(nx2 + 1, ny2 + 1, nx2, ny2, s.NROW + 2, s.NCOL + 2, 0.0f, 0.0f, 0.785f, 0.907f);
     }},
    {"POWER2D", [](Run& r, const Sizes& s) { r.POWER2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL); }},
};

void step(benchmark::State& state, const Step& p) {
  ScriptedRun run(Shown::Nothing);
  const Sizes s = storeGrid(*run, kSize);
  for (auto _ : state) {
    run->WKGRID = {run->ORGRE, run->ORGIM};
    p.run(*run, s);
    benchmark::ClobberMemory();
  }
}

void Restore(benchmark::State& state) {
  ScriptedRun run(Shown::Nothing);
  const Sizes s = storeGrid(*run, kSize);
  for (auto _ : state) {
    restore(*run, s);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(Restore);

const bool registered = [] {
  for (const Operation& op : kOperations) {
    benchmark::RegisterBenchmark((std::string("Menu/") + op.name).c_str(), menuOperation, op, Shown::Nothing);
    benchmark::RegisterBenchmark((std::string("MenuHeadless/") + op.name).c_str(), menuOperation, op,
                                 Shown::Transcript);
  }
  for (const Step& p : kSteps) benchmark::RegisterBenchmark((std::string("Step/") + p.name).c_str(), step, p);
  return true;
}();

}  // namespace
}  // namespace bw::bench
