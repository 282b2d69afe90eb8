// Small helpers of the engine tests: grids of known content, the tables for
// a size, and the text the console shows.
#pragma once
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/console.h"
#include "fourier/engine.h"

namespace bw::testing {

inline constexpr int kSizes[] = {4, 8, 16, 32, 64};

inline void fillRandom(Plane& p, int nrow, int ncol, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  for (int j = 1; j <= ncol; ++j)
    for (int i = 1; i <= nrow; ++i) p(i, j) = value(gen);
}

// Marks every element outside the leading nrow by ncol part with NaN, so
// that reading one spoils the result and writing one shows.
inline void poisonOutside(Plane& p, int nrow, int ncol) {
  for (int j = 1; j <= kDim; ++j)
    for (int i = 1; i <= kDim; ++i)
      if (i > nrow || j > ncol) p(i, j) = std::numeric_limits<float>::quiet_NaN();
}

inline bool allNaNOutside(const Plane& p, int nrow, int ncol) {
  for (int j = 1; j <= kDim; ++j)
    for (int i = 1; i <= kDim; ++i)
      if ((i > nrow || j > ncol) && !std::isnan(p(i, j))) return false;
  return true;
}

// A fresh engine, every shared block cleared, with a console of its own
// (no host: what it writes is only read back from the screen).
class EngineTest : public ::testing::Test, public Engine, public Console {
 protected:
  // The cosine tables for an nrow by ncol grid, as the set-up fills them.
  void fillTables(int nrow, int ncol) {
    COSTAB(COSTABS.COSROW, kDim, nrow / 4 + 1);
    COSTAB(COSTABS.COSCOL, kDim, ncol / 4 + 1);
  }

  void transform2d(int is, int nrow, int ncol) {
    ProgressLine progress(*this);
    FFT2D(is, kDim, kDim, nrow, ncol, kDim, nrow > ncol ? nrow : ncol, progress);
  }

  // The rows of the console screen that hold text, trailing blanks removed.
  std::vector<std::string> screenLines() const {
    std::vector<std::string> lines;
    for (int r = 0; r < vpc::kTextRows; ++r) {
      std::string row;
      for (int c = 0; c < vpc::kTextCols; ++c) row += static_cast<char>(pc.cell(r, c).ch);
      row.erase(row.find_last_not_of(' ') + 1);
      if (!row.empty()) lines.push_back(row);
    }
    return lines;
  }
};

}  // namespace bw::testing
