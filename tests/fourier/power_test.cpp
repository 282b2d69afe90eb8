/*
 * Checks how POWER2D folds the spectrum in WKRE and WKIM into PSPEC. Two tests write the spectrum
 * by hand to pin the factors and the elements touched; the other two put a real grid in WKRE and
 * run transform() before POWER2D, so they also rely on the forward scaling by 1/(nrow * ncol).
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/fourier/fixture.h"

namespace bw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

class Power : public testing::EngineTest {
 protected:
  // Forward transform of the grid now in WKRE, as the set-up makes it.
  void transform(int nrow, int ncol) {
    fillTables(nrow, ncol);
    // The transform is complex and in place, so anything left in WKIM would count as part of the
    // grid.
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i) WKIM(i, j) = 0;
    transform2d(-1, nrow, ncol);
  }
};

TEST_F(Power, MultiplicityFactorsOfTheSmallestGrid) {
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 4; ++i) WKRE(i, j) = 1, WKIM(i, j) = 1;  // power 2 everywhere
  POWER2D(64, 64, 4, 4);
  // The first and last (n/2 + 1) index count once, those between twice: the centre is 2 * 2 * 2 =
  // 8.
  const float expected[3][3] = {{2, 4, 2}, {4, 8, 4}, {2, 4, 2}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(PSPEC(i, j), expected[i - 1][j - 1]) << i << ", " << j;
}

TEST_F(Power, ConstantGridHasOnlyTheSquaredMean) {
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 8; ++i) WKRE(i, j) = -3;
  transform(8, 16);
  POWER2D(64, 64, 8, 16);
  for (int j = 1; j <= 9; ++j)
    for (int i = 1; i <= 5; ++i) EXPECT_NEAR(PSPEC(i, j), i == 1 && j == 1 ? 9.0 : 0.0, 1e-5) << i << ", " << j;
}

TEST_F(Power, CosineAlongTheRowsCountsBothSigns) {
  // One cycle over 32 rows gives amplitude 1/2 at i = 2 and at its mirror i = 32; 2 * 0.25 = 0.5.
  for (int j = 1; j <= 32; ++j)
    for (int i = 1; i <= 32; ++i) WKRE(i, j) = static_cast<float>(std::cos(kTwoPi * (i - 1) / 32));
  transform(32, 32);
  POWER2D(64, 64, 32, 32);
  for (int j = 1; j <= 17; ++j)
    for (int i = 1; i <= 17; ++i) EXPECT_NEAR(PSPEC(i, j), i == 2 && j == 1 ? 0.5 : 0.0, 1e-6) << i << ", " << j;
}

// Only the quadrant of non-negative wavenumbers is read, and only the
// (NROW/2 + 1) by (NCOL/2 + 1) corner of PSPEC is written.
TEST_F(Power, ReadsAndWritesOnlyItsQuadrant) {
  testing::fillRandom(WKRE, 33, 9, 2);
  testing::fillRandom(WKIM, 33, 9, 3);
  testing::poisonOutside(WKRE, 33, 9);
  testing::poisonOutside(WKIM, 33, 9);
  // A power is never negative, so -1 marks an element that was not written.
  std::fill(std::begin(PSPEC.v), std::end(PSPEC.v), -1.0f);
  POWER2D(64, 64, 64, 16);
  for (int j = 1; j <= kSpecDim; ++j)
    for (int i = 1; i <= kSpecDim; ++i) {
      if (i <= 33 && j <= 9) {
        // The factor is 1, 2 or 4, so multiplying by it adds no rounding and the comparison can be
        // exact.
        const float f = (i == 1 || i == 33 ? 1.0f : 2.0f) * (j == 1 || j == 9 ? 1.0f : 2.0f);
        EXPECT_EQ(PSPEC(i, j), f * (WKIM(i, j) * WKIM(i, j) + WKRE(i, j) * WKRE(i, j))) << i << ", " << j;
      } else {
        EXPECT_EQ(PSPEC(i, j), -1.0f) << i << ", " << j << " written";
      }
    }
}

}  // namespace
}  // namespace bw
