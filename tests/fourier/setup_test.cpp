/*
 * Checks SETUPFFT, which fills the cosine tables and transforms the grid in WKRE in place, and
 * PLTORG, which brings the grid back. Both work on the blocks inherited from the fixture, so a
 * test that needs the original grid or its spectrum copies the planes before the next call
 * overwrites them. What the user is told is read back from the screen afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/fourier/fixture.h"

namespace bw {
namespace {

constexpr double kTwoPi = 6.283185307179586;

class Setup : public testing::EngineTest {
 protected:
  void setup(int nrow, int ncol) { SETUPFFT(mdrow, mdcol, mdf, ntrow, ntcol, nbig, nrow, ncol, *this); }

  // Results of the last setup() call; the restore test hands them on to POWER2D and PLTORG, so
  // setup() has to come first.
  int mdrow = 0, mdcol = 0, mdf = 0, ntrow = 0, ntcol = 0, nbig = 0;
};

TEST_F(Setup, SizesAndTables) {
  struct Row {
    int nrow, ncol, ntrow, ntcol, nbig;
  };
  // A table holds a quarter wave with both ends, n/4 + 1 entries: 64 gives 17 and 16 gives 5. nbig
  // is the larger of the two sizes.
  const Row rows[] = {{64, 16, 17, 5, 64}, {32, 32, 9, 9, 32}, {4, 64, 2, 17, 64}, {8, 4, 3, 2, 8}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.nrow << " by " << r.ncol);
    // No cosine is -7, so an entry that still holds it was not written; this also removes the
    // longer table of an earlier row.
    std::fill(std::begin(COSTABS.COSROW), std::end(COSTABS.COSROW), -7.0f);
    std::fill(std::begin(COSTABS.COSCOL), std::end(COSTABS.COSCOL), -7.0f);
    setup(r.nrow, r.ncol);
    EXPECT_EQ(mdrow, 64);
    EXPECT_EQ(mdcol, 64);
    EXPECT_EQ(mdf, 64);
    EXPECT_EQ(ntrow, r.ntrow);
    EXPECT_EQ(ntcol, r.ntcol);
    EXPECT_EQ(nbig, r.nbig);
    for (int i = 1; i <= kDim; ++i) {
      if (i <= r.ntrow)
        EXPECT_NEAR(COSTABS.COSROW[i - 1], std::cos(kTwoPi * (i - 1) / r.nrow), 1e-7) << "COSROW " << i;
      else
        EXPECT_EQ(COSTABS.COSROW[i - 1], -7.0f) << "COSROW " << i;
      if (i <= r.ntcol)
        EXPECT_NEAR(COSTABS.COSCOL[i - 1], std::cos(kTwoPi * (i - 1) / r.ncol), 1e-7) << "COSCOL " << i;
      else
        EXPECT_EQ(COSTABS.COSCOL[i - 1], -7.0f) << "COSCOL " << i;
    }
  }
}

// A residue left in WKIM by an earlier inverse transform must not enter the
// spectrum: the result is that of WKRE alone, its mean in element (1, 1).
TEST_F(Setup, TransformsTheRealGridAlone) {
  testing::fillRandom(WKRE, 32, 16, 3);
  testing::fillRandom(WKIM, 32, 16, 4);
  // Copied now because the transform replaces WKRE with the real part of the spectrum.
  const Plane grid = WKRE;
  double mean = 0;
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 32; ++i) mean += grid(i, j);
  mean /= 32 * 16;
  setup(32, 16);
  EXPECT_NEAR(WKRE(1, 1), mean, 1e-5);
  EXPECT_NEAR(WKIM(1, 1), 0.0, 1e-6);
  // A real grid has a conjugate-symmetric spectrum.
  for (int j = 1; j <= 16; ++j)
    for (int i = 1; i <= 32; ++i) {
      // The partner of index i is n + 2 - i, with 1 its own partner: for 32 rows, 2 pairs with 32,
      // while 17 pairs with itself, which forces its imaginary part to zero.
      const int ci = i == 1 ? 1 : 34 - i, cj = j == 1 ? 1 : 18 - j;
      EXPECT_NEAR(WKRE(i, j), WKRE(ci, cj), 1e-5) << i << ", " << j;
      EXPECT_NEAR(WKIM(i, j), -WKIM(ci, cj), 1e-5) << i << ", " << j;
    }
}

TEST_F(Setup, TellsTheUserAndShowsTheProgress) {
  testing::fillRandom(WKRE, 8, 8, 1);
  setup(8, 8);
  // The screen is read after the call, so of the progress counts just the last one is left to
  // compare.
  EXPECT_EQ(screenLines(), (std::vector<std::string>{"              I transform and store the data, you wait.",
                                                     "              Transforming column   8 of   8",
                                                     "              data transformed and stored."}));
}

// The restore starts from the stored spectrum, whatever the workspace and
// PSPEC held before: the grid comes back and PSPEC is its own power.
TEST_F(Setup, RestoreGivesBackTheGridAndItsPower) {
  testing::fillRandom(WKRE, 16, 64, 8);
  const Plane grid = WKRE;
  setup(16, 64);
  const Plane spectrumRe = WKRE, spectrumIm = WKIM;
  POWER2D(mdrow, mdcol, 16, 64);
  const Pspec unfiltered = PSPEC;
  std::fill(std::begin(PSPEC.v), std::end(PSPEC.v), 123.0f);  // as a filter might leave it

  WKRE = spectrumRe;
  WKIM = spectrumIm;
  // Clears the messages of the set-up, which would otherwise appear in the comparison at the end.
  pc.reset();
  PLTORG(mdrow, mdcol, 16, 64, mdf, nbig, 0, 1, 0, 1, "OUT.GRD", *this);
  for (int j = 1; j <= 64; ++j)
    for (int i = 1; i <= 16; ++i) EXPECT_NEAR(WKRE(i, j), grid(i, j), 2e-5) << i << ", " << j;
  // Exact equality holds because the same spectrum goes through the same computation; the 123 put
  // in above must be gone from the 9 by 33 corner.
  for (int j = 1; j <= 33; ++j)
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(PSPEC(i, j), unfiltered(i, j)) << i << ", " << j;
  EXPECT_EQ(screenLines(),
            (std::vector<std::string>{"        I do the inverse transform to restore original data, you wait.",
                                      "              Transforming column  64 of  64"}));
}

}  // namespace
}  // namespace bw
