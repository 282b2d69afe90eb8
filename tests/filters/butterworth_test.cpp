// The Butterworth weightings work out their factors a column at a time in
// vector instructions. Every factor must be exactly, bit for bit, what the
// plain element-by-element formula gives in 4-byte reals, for every grid
// size and for cutoffs out to the ends of the range of 4-byte reals.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "tests/filters/fixture.h"
#include "tests/filters/model.h"

namespace bw {
namespace {

using filtertest::folded;

// The formula written out for one element: the radius taken directly on
// the axes, r^16 by repeated squaring.
float plainPower16(float x, float y) {
  float r = y == 0.0f ? x : x == 0.0f ? y : std::sqrt(x * x + y * y);
  float result = 1.0f;
  for (int n = 16; n > 0; n >>= 1, r *= r)
    if (n & 1) result *= r;
  return result;
}
float plainLow(float x, float y) { return std::sqrt(1.0f / (1.0f + plainPower16(x, y))); }
float plainHigh(float x, float y) { return std::sqrt(1.0f - 1.0f / (1.0f + plainPower16(x, y))); }

enum class Kind { Low, High, Reject };

// The factor of element (i, j) for cutoff wavenumbers f1 (and f2 for the
// band rejection), as the routines scale them.
float plainFactor(Kind kind, int nrow, int ncol, int i, int j, float f1, float f2) {
  const float p = static_cast<float>(folded(i, nrow));
  const float q = static_cast<float>(folded(j, ncol));
  const float ax1 = static_cast<float>(nrow) * f1, ay1 = static_cast<float>(ncol) * f1;
  switch (kind) {
    case Kind::Low: return plainLow(p / ax1, q / ay1);
    case Kind::High: return plainHigh(p / ax1, q / ay1);
    case Kind::Reject: {
      const float ax2 = static_cast<float>(nrow) * f2, ay2 = static_cast<float>(ncol) * f2;
      return plainLow(p / ax1, q / ay1) + plainHigh(p / ax2, q / ay2);
    }
  }
  return 0.0f;
}

void weigh(filtertest::FilterTest& t, Kind kind, int nrow, int ncol, float f1, float f2) {
  switch (kind) {
    case Kind::Low: t.LOPAS2D(64, 64, nrow, ncol, 4, f1, f1, 1.0f); break;
    case Kind::High: t.HIPAS2D(64, 64, nrow, ncol, 4, f1, f1, 1.0f); break;
    case Kind::Reject: {
      const float rows = static_cast<float>(nrow), cols = static_cast<float>(ncol);
      const Butterworth terms[] = {{Response::LowPass, rows * f1, cols * f1},
                                   {Response::HighPass, rows * f2, cols * f2}};
      t.butterworthWeighting(nrow, ncol, 16, terms, 2);
      break;
    }
  }
}

// Cutoff wavelengths in grid intervals: the usual ones, and ones whose
// wavenumbers make r^16 or the squares of the radius overflow or underflow.
constexpr float kCutoffs[] = {1e-38f, 1e-20f, 1e-6f, 0.5f, 1.0f, 2.0f, 3.0f, 7.5f, 8.0f, 64.0f, 1e6f, 1e19f, 3e38f};

class ButterworthFactors : public filtertest::FilterTest {};

TEST_F(ButterworthFactors, EveryFactorIsThePlainFormulaBitForBit) {
  const int sizes[] = {4, 8, 16, 32, 64};
  const Kind kinds[] = {Kind::Low, Kind::High, Kind::Reject};
  for (Kind kind : kinds)
    for (float c1 : kCutoffs)
      for (int nrow : sizes)
        for (int ncol : sizes) {
          const float f1 = 1.0f / c1;
          const float f2 = 1.0f / (c1 * 0.75f);
          fillOnes(nrow, ncol);
          weigh(*this, kind, nrow, ncol, f1, f2);
          int wrong = 0;
          for (int j = 1; j <= ncol; ++j)
            for (int i = 1; i <= nrow; ++i) {
              const float want = plainFactor(kind, nrow, ncol, i, j, f1, f2);
              if (std::bit_cast<std::uint32_t>(WKRE(i, j)) != std::bit_cast<std::uint32_t>(want) && wrong++ < 3)
                ADD_FAILURE() << "kind " << static_cast<int>(kind) << " cutoff " << c1 << " on " << nrow << "x" << ncol
                              << " element (" << i << ", " << j << "): " << WKRE(i, j) << " not " << want;
            }
        }
}

}  // namespace
}  // namespace bw
