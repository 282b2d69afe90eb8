/*
 * Fills the workspace with known spectra and runs a filter dialogue on scripted input. The run
 * attaches a console, sets up the transform, lays down the ones, calls the dialogue and transforms
 * forward again, so that the factors can be read. Junk depends only on position and part, so tests
 * can recompute what an element held.
 */
#include "tests/filters/fixture.h"

#include <gtest/gtest.h>

#include <sstream>

#include "presenters/headless.h"
#include "screen/vpc/stop.h"

namespace bw::filtertest {

Complex FilterTest::element(int i, int j) const { return {WKRE(i, j), WKIM(i, j)}; }

void FilterTest::fillOnes(int nrow, int ncol) {
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) {
      WKRE(i, j) = 1.0f;
      WKIM(i, j) = 0.0f;
    }
}

namespace {

// A fixed pseudo-random value in -1..1 for each position and part.
float junkValue(int i, int j, int part) {
  unsigned h = static_cast<unsigned>(i * 7919 + j * 104729 + part * 1299709);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder 0..20000 becomes -1..1 in steps of 0.0001; 10000 gives 0.
  return static_cast<float>(h % 20001u) / 10000.0f - 1.0f;
}

}  // namespace

void FilterTest::fillJunk() {
  for (int i = 1; i <= kDim; ++i)
    for (int j = 1; j <= kDim; ++j) {
      WKRE(i, j) = junkValue(i, j, 0);
      WKIM(i, j) = junkValue(i, j, 1);
    }
}

Complex junk(int i, int j) { return {junkValue(i, j, 0), junkValue(i, j, 1)}; }

std::string FilterTest::weighThroughDialogue(int nrow, int ncol, const std::string& input,
                                             const std::function<void(const Sizes&)>& dialogue) {
  std::istringstream in(input);
  std::ostringstream out, err;
  present::HeadlessHost host(pc, in, out, err);
  pc.attach(&host);
  Sizes e;
  e.NROW = nrow;
  e.NCOL = ncol;
  try {
    // Has to precede fillOnes, whose ones it would wipe out.
    for (float& v : WKRE.v) v = 0;
    SETUPFFT(e.MDROW, e.MDCOL, e.MDF, e.NTROW, e.NTCOL, e.NBIG, nrow, ncol, *this);
    fillOnes(nrow, ncol);
    dialogue(e);
    ProgressLine progress(*this);
    FFT2D(-1, e.MDROW, e.MDCOL, nrow, ncol, e.MDF, e.NBIG, progress);
  } catch (const FatalIoError&) {
    ADD_FAILURE() << "the dialogue asked for more than was typed:\n" << out.str();
  }
  host.finish();
  // Also reached after a FatalIoError. The host dies with this call, so `pc` must not keep its
  // address.
  pc.attach(nullptr);
  return out.str();
}

}  // namespace bw::filtertest
