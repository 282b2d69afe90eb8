// Helpers of the filter tests: a run of the filters of its own, spectra to
// weigh, and the filter dialogues run at a console that reads scripted lines.
#pragma once
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>

#include "filters/filters.h"

namespace bw::filtertest {

using Complex = std::complex<double>;

// The value that fillJunk gives element (i, j).
Complex junk(int i, int j);

// The sizes the engine hands to the dialogues.
struct Sizes {
  int MDROW = 0, MDCOL = 0, MDF = 0, NTROW = 0, NTCOL = 0, NBIG = 0;
  int NROW = 0, NCOL = 0;
};

// A fresh set of filters over fresh blocks, for each test.
class FilterTest : public ::testing::Test, public Filters {
 public:
  // Element (i, j) of WKGRID.
  Complex element(int i, int j) const;

  // The spectrum of ones (real part 1, imaginary part 0) in the leading nrow
  // by ncol part, so that after a weighting each element shows its factor.
  void fillOnes(int nrow, int ncol);

  // Reproducible values in -1..1 in both parts of the whole workspace (see junk).
  void fillJunk();

  // Runs `dialogue` at the console with `input` typed, on the spectrum of ones
  // of an nrow by ncol grid. The dialogue ends with the inverse transform;
  // the workspace is then transformed forward again, so that it holds the
  // spectrum as the filter weighted it. Returns the transcript; a dialogue
  // that wants more input than given fails the test.
  std::string weighThroughDialogue(int nrow, int ncol, const std::string& input,
                                   const std::function<void(const Sizes&)>& dialogue);
};

}  // namespace bw::filtertest
