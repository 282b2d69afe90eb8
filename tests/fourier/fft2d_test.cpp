/*
 * Checks the two-dimensional transform of the workspace planes WKRE and WKIM, and the progress it
 * reports on the way. A test loads the leading nrow by ncol part, calls fillTables for those two
 * lengths and then transforms in place, so whatever it needs from the input must be copied or
 * computed beforehand. Results are compared with a direct double sum, with a plain reference and
 * with analytic grids. Progress is observed on the screen and through a Progress subclass handed
 * to FFT2D, and the ProgressLines tests compare the screen text with what formatLayout makes of
 * the layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "formats/layout.h"
#include "fourier/progress.h"
#include "tests/fourier/fixture.h"
#include "tests/fourier/reference.h"

namespace bw {
namespace {

using testing::kSizes;
constexpr double kTwoPi = 6.283185307179586;

class Fft2d : public testing::EngineTest {
 protected:
};

// The transform of the leading nrow by ncol part of WKGRID as the plain
// double-precision double sum, with the same sign and scaling convention.
std::vector<std::complex<double>> dft(const Blocks& b, int is, int nrow, int ncol) {
  // Each root comes straight from its own angle, so no error builds up along the table. The
  // products below are reduced modulo the length because the roots repeat: with nrow = 8, m = 3
  // and k = 5, 15 % 8 picks root 7.
  std::vector<std::complex<double>> rowRoot(nrow), colRoot(ncol);
  for (int k = 0; k < nrow; ++k) rowRoot[k] = std::polar(1.0, is * kTwoPi * k / nrow);
  for (int l = 0; l < ncol; ++l) colRoot[l] = std::polar(1.0, is * kTwoPi * l / ncol);
  std::vector<std::complex<double>> out(static_cast<std::size_t>(nrow * ncol));
  // Only the forward direction is scaled, and by the whole grid: 1/32 for 4 by 8.
  const double scale = is == -1 ? 1.0 / (nrow * ncol) : 1.0;
  for (int k = 0; k < nrow; ++k)
    for (int l = 0; l < ncol; ++l) {
      std::complex<double> sum = 0;
      for (int m = 0; m < nrow; ++m)
        for (int n = 0; n < ncol; ++n)
          sum += std::complex<double>(b.WKRE(m + 1, n + 1), b.WKIM(m + 1, n + 1)) * rowRoot[m * k % nrow] *
                 colRoot[n * l % ncol];
      // Stored row by row and counted from 0, while the planes count from 1.
      out[static_cast<std::size_t>(k * ncol + l)] = sum * scale;
    }
  return out;
}

TEST_F(Fft2d, MatchesTheDiscreteTransformForEverySizePair) {
  unsigned seed = 1;
  for (int nrow : kSizes)
    for (int ncol : kSizes)
      for (int is : {-1, 1}) {
        SCOPED_TRACE(::testing::Message() << nrow << " by " << ncol << " IS " << is);
        testing::fillRandom(WKRE, nrow, ncol, seed++);
        testing::fillRandom(WKIM, nrow, ncol, seed++);
        fillTables(nrow, ncol);
        // Has to come before transform2d, which overwrites the planes this reads.
        const auto expected = dft(*this, is, nrow, ncol);
        transform2d(is, nrow, ncol);
        // The error is judged against the largest coefficient, because the unscaled inverse gives
        // far larger values than the forward transform and one absolute limit would not suit both.
        double peak = 0, worst = 0;
        for (int k = 0; k < nrow; ++k)
          for (int l = 0; l < ncol; ++l) {
            const auto e = expected[static_cast<std::size_t>(k * ncol + l)];
            peak = std::max(peak, std::abs(e));
            worst = std::max(worst, std::abs(e - std::complex<double>(WKRE(k + 1, l + 1), WKIM(k + 1, l + 1))));
          }
        EXPECT_LT(worst, 1e-5 * peak);
      }
}

TEST_F(Fft2d, SameBitsAsThePlainRenderingForEverySizePair) {
  unsigned seed = 100;
  for (int nrow : kSizes)
    for (int ncol : kSizes)
      for (int is : {-1, 1}) {
        SCOPED_TRACE(::testing::Message() << nrow << " by " << ncol << " IS " << is);
        testing::fillRandom(WKRE, nrow, ncol, seed++);
        testing::fillRandom(WKIM, nrow, ncol, seed++);
        // The reference works in place too, so it gets its own copy of the input, taken before the
        // transform.
        Plane re = WKRE, im = WKIM;
        fillTables(nrow, ncol);
        transform2d(is, nrow, ncol);
        testing::referenceFft2d(is, re, im, nrow, ncol);
        int differing = 0;
        // An element counts once even if both its parts differ. One total keeps a failure to a
        // single message instead of one for each element.
        for (int j = 1; j <= ncol; ++j)
          for (int i = 1; i <= nrow; ++i) differing += WKRE(i, j) != re(i, j) || WKIM(i, j) != im(i, j);
        EXPECT_EQ(differing, 0);
      }
}

TEST_F(Fft2d, AnalyticGrids) {
  struct Grid {
    const char* name;
    int nrow, ncol;
    // Here m and n count from 0, as the formulas do; i and j in expected count from 1, as the
    // planes do.
    double (*value)(int m, int n, int nrow, int ncol);
    double (*expected)(int i, int j, int nrow, int ncol);  // real part; imaginary 0
  };
  // One cycle down 32 rows lands on frequencies 1 and 31, which are rows 2 and 32 counted from 1.
  // Two cycles across 64 columns land on 2 and 62, which are columns 3 and 63, hence ncol - 1.
  const Grid grids[] = {
      {"constant", 16, 32, [](int, int, int, int) { return 3.0; },
       [](int i, int j, int, int) { return i == 1 && j == 1 ? 3.0 : 0.0; }},
      {"cos along rows", 32, 8, [](int m, int, int nrow, int) { return std::cos(kTwoPi * m / nrow); },
       [](int i, int j, int nrow, int) { return j == 1 && (i == 2 || i == nrow) ? 0.5 : 0.0; }},
      {"cos along columns", 4, 64, [](int, int n, int, int ncol) { return std::cos(kTwoPi * 2 * n / ncol); },
       [](int i, int j, int, int ncol) { return i == 1 && (j == 3 || j == ncol - 1) ? 0.5 : 0.0; }},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.name);
    for (int j = 1; j <= g.ncol; ++j)
      for (int i = 1; i <= g.nrow; ++i) {
        WKRE(i, j) = static_cast<float>(g.value(i - 1, j - 1, g.nrow, g.ncol));
        WKIM(i, j) = 0;
      }
    fillTables(g.nrow, g.ncol);
    transform2d(-1, g.nrow, g.ncol);
    for (int j = 1; j <= g.ncol; ++j)
      for (int i = 1; i <= g.nrow; ++i) {
        EXPECT_NEAR(WKRE(i, j), g.expected(i, j, g.nrow, g.ncol), 1e-6) << "(" << i << ", " << j << ")";
        EXPECT_NEAR(WKIM(i, j), 0.0, 1e-6) << "(" << i << ", " << j << ")";
      }
  }
}

TEST_F(Fft2d, RealGridComesBackWithoutImaginaryResidue) {
  for (auto [nrow, ncol] : {std::pair{64, 64}, {8, 32}, {64, 4}}) {
    SCOPED_TRACE(::testing::Message() << nrow << " by " << ncol);
    testing::fillRandom(WKRE, nrow, ncol, 5);
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i) WKIM(i, j) = 0;
    const Plane original = WKRE;
    fillTables(nrow, ncol);
    transform2d(-1, nrow, ncol);
    // The forward step has already divided by nrow * ncol, so the pair restores the grid without
    // further scaling.
    transform2d(1, nrow, ncol);
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i) {
        EXPECT_NEAR(WKRE(i, j), original(i, j), 2e-5) << "(" << i << ", " << j << ")";
        EXPECT_NEAR(WKIM(i, j), 0.0f, 2e-5) << "(" << i << ", " << j << ")";
      }
  }
}

// NaN outside the grid would spread into the result if it were read, and
// would be gone if it were written.
TEST_F(Fft2d, NeverTouchesTheWorkspaceOutsideTheGrid) {
  // Both wide and tall shapes are used, so a mix-up of nrow and ncol would reach into the NaN: 4
  // by 8 taken as 8 by 4 touches rows 5 to 8.
  for (auto [nrow, ncol] : {std::pair{4, 8}, {32, 16}, {64, 32}, {8, 64}}) {
    SCOPED_TRACE(::testing::Message() << nrow << " by " << ncol);
    testing::fillRandom(WKRE, nrow, ncol, 9);
    testing::fillRandom(WKIM, nrow, ncol, 10);
    testing::poisonOutside(WKRE, nrow, ncol);
    testing::poisonOutside(WKIM, nrow, ncol);
    fillTables(nrow, ncol);
    transform2d(-1, nrow, ncol);
    transform2d(1, nrow, ncol);
    EXPECT_TRUE(testing::allNaNOutside(WKRE, nrow, ncol));
    EXPECT_TRUE(testing::allNaNOutside(WKIM, nrow, ncol));
    // ASSERT ends the test at the first NaN, since one that got in would spread to many elements.
    for (int j = 1; j <= ncol; ++j)
      for (int i = 1; i <= nrow; ++i) ASSERT_FALSE(std::isnan(WKRE(i, j)) || std::isnan(WKIM(i, j)));
  }
}

// Both passes count up on one line; the column pass, which comes last,
// is what stays on the screen.
TEST_F(Fft2d, ProgressStaysOnOneLine) {
  fillTables(4, 8);
  transform2d(-1, 4, 8);
  // The row text is three characters shorter than the column text, so the column record covers it
  // completely.
  EXPECT_EQ(screenLines(), std::vector<std::string>{"              Transforming column   8 of   8"});
}

// The transform tells its progress as the work is done: every row (the row
// pass transforms them all at once) before any column, and each column only
// once it holds its final values.
class WatchingProgress : public Progress {
 public:
  // Keeps references only, so the workspace and both wanted planes must outlive the watcher.
  WatchingProgress(const Blocks& blocks, const Plane& wantRe, const Plane& wantIm, int nrow)
      : blocks_(blocks), wantRe_(wantRe), wantIm_(wantIm), nrow_(nrow) {}
  void done(std::string_view what, int k, int n) override {
    if (what == "Transforming row ") {
      EXPECT_EQ(columns, 0) << "row " << k << " told after a column";
      // The counter must run 1, 2, 3 without a gap or a repeat; the same holds for columns below.
      EXPECT_EQ(k, ++rows);
      return;
    }
    EXPECT_EQ(what, "Transforming column ");
    EXPECT_EQ(k, ++columns);
    EXPECT_LE(k, n);
    // blocks_ is the live workspace, so this sees the column as it stands at the moment it is
    // told. Exact equality is fair because the wanted planes come from the same transform on the
    // same input.
    for (int i = 1; i <= nrow_; ++i) {
      EXPECT_EQ(blocks_.WKRE(i, k), wantRe_(i, k)) << "column " << k << " told before it was done";
      EXPECT_EQ(blocks_.WKIM(i, k), wantIm_(i, k)) << "column " << k << " told before it was done";
    }
  }
  int rows = 0, columns = 0;

 private:
  const Blocks& blocks_;
  const Plane &wantRe_, &wantIm_;
  int nrow_;
};

TEST_F(Fft2d, TellsEachColumnWhenItIsDone) {
  const int nrow = 16, ncol = 32;
  testing::fillRandom(WKRE, nrow, ncol, 77);
  testing::fillRandom(WKIM, nrow, ncol, 78);
  fillTables(nrow, ncol);
  // A first run supplies the final values. The input is then put back, since that run replaced it,
  // and the tables filled above serve both runs.
  const Plane re = WKRE, im = WKIM;
  transform2d(-1, nrow, ncol);
  const Plane wantRe = WKRE, wantIm = WKIM;
  WKRE = re;
  WKIM = im;
  WatchingProgress watch(*this, wantRe, wantIm, nrow);
  // Called directly so that the watcher receives the progress.
  FFT2D(-1, kDim, kDim, nrow, ncol, kDim, ncol, watch);
  // Without these totals a transform that told nothing would pass, as the checks in done run only
  // when it is called.
  EXPECT_EQ(watch.rows, nrow);
  EXPECT_EQ(watch.columns, ncol);
}

class ProgressLines : public testing::EngineTest {};

TEST_F(ProgressLines, SameRecordAsItsLayout) {
  struct Row {
    const char* text;
    const char* layout;
    int k, n;
  };
  // The last row tries the limits of I3: 1000 needs four characters and does not fit, while -12
  // fills the three exactly.
  const Row rows[] = {
      {"Transforming row ", "('+',14X,'Transforming row ',I3,' of ',I3)", 1, 4},
      {"Transforming row ", "('+',14X,'Transforming row ',I3,' of ',I3)", 64, 64},
      {"Transforming column ", "('+',14X,'Transforming column ',I3,' of ',I3)", 9, 16},
      {"Transforming column ", "('+',14X,'Transforming column ',I3,' of ',I3)", 1000, -12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.text << r.k << " of " << r.n);
    pc.reset();
    ProgressLine(*this).done(r.text, r.k, r.n);
    const std::string record = formatLayout(r.layout, {r.k, r.n}).at(0);
    // The leading '+' is carriage control, which asks for printing over the current line, and is
    // not part of the text shown.
    EXPECT_EQ(screenLines(), std::vector<std::string>{record.substr(1)});
  }
}

// One line told of pass after pass, as FFT2D tells it: every record is
// the layout's, whether the text, the count or only the counter changed.
TEST_F(ProgressLines, OneLineThroughChangingPasses) {
  struct Told {
    const char* text;
    int k, n;
  };
  // The order matters: first only the counter changes, then it overflows I3 and comes back, then
  // the text changes under the same count, then the count under the same text. Anything the line
  // keeps from an earlier call would show as a wrong record.
  const Told told[] = {
      {"Transforming row ", 1, 4},    {"Transforming row ", 2, 4},    {"Transforming row ", 1000, 4},
      {"Transforming row ", 4, 4},    {"Transforming column ", 1, 4}, {"Transforming column ", 2, 8},
      {"Transforming column ", 8, 8}, {"Transforming row ", 1, 8},    {"Transforming row ", -3, -12},
      {"Transforming row ", 64, 64},
  };
  ProgressLine line(*this);
  for (const Told& t : told) {
    SCOPED_TRACE(::testing::Message() << t.text << t.k << " of " << t.n);
    pc.reset();
    line.done(t.text, t.k, t.n);
    // The text is placed between quotes in the layout, so it must not contain an apostrophe.
    const std::string layout = "('+',14X,'" + std::string(t.text) + "',I3,' of ',I3)";
    const std::string record = formatLayout(layout, {t.k, t.n}).at(0);
    EXPECT_EQ(screenLines(), std::vector<std::string>{record.substr(1)});
  }
}

}  // namespace
}  // namespace bw
