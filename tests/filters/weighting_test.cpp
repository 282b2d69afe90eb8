// The weightings of the Butterworth filters, continuation and the vertical
// derivatives, applied straight to the workspace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "tests/filters/fixture.h"
#include "tests/filters/model.h"

namespace bw {
namespace {

using filtertest::Complex;

constexpr int kMD = 64;

// The weightings as the dialogues call them: cutoffs in grid intervals.
void lowPass(filtertest::FilterTest& t, int nrow, int ncol, float cutoff) {
  t.LOPAS2D(kMD, kMD, nrow, ncol, 4, 1.0f / cutoff, 1.0f / cutoff, 1.0f);
}
void highPass(filtertest::FilterTest& t, int nrow, int ncol, float cutoff) {
  t.HIPAS2D(kMD, kMD, nrow, ncol, 4, 1.0f / cutoff, 1.0f / cutoff, 1.0f);
}
void continuation(filtertest::FilterTest& t, int nrow, int ncol, float h) { t.CONT2D(kMD, kMD, nrow, ncol, h, 1.0f); }
void derivative(filtertest::FilterTest& t, int nrow, int ncol, float order) {
  t.VDRV2D(kMD, kMD, nrow, ncol, static_cast<int>(order), 1.0f);
}

struct SpotCase {
  const char* name;
  void (*weigh)(filtertest::FilterTest&, int, int, float);
  float parameter;
  int nrow, ncol, i, j;
  double factor, tolerance;
};

std::ostream& operator<<(std::ostream& os, const SpotCase& c) {
  return os << c.name << " " << c.parameter << " on " << c.nrow << "x" << c.ncol << " element (" << c.i << ", " << c.j
            << ")";
}

// Factors quoted for single elements of a spectrum of ones.
const SpotCase kSpots[] = {
    {"low-pass", lowPass, 8, 64, 64, 9, 1, 0.7071068, 1e-6},   // lambda = cutoff: half power
    {"low-pass", lowPass, 8, 64, 64, 5, 1, 0.999992, 1e-6},    // lambda = 16
    {"low-pass", lowPass, 8, 64, 64, 17, 1, 0.0039062, 1e-6},  // lambda = 4
    {"low-pass", lowPass, 8, 64, 64, 1, 1, 1.0, 0},            // the mean
    {"low-pass", lowPass, 8, 64, 64, 57, 1, 0.7071068, 1e-6},  // mirror of (9, 1)
    {"low-pass", lowPass, 8, 64, 64, 1, 57, 0.7071068, 1e-6},  // mirror of (1, 9)
    {"high-pass", highPass, 8, 64, 64, 9, 1, 0.7071068, 1e-6},
    {"high-pass", highPass, 8, 64, 64, 17, 1, 0.999992, 1e-6},
    {"high-pass", highPass, 8, 64, 64, 5, 1, 0.0039062, 1e-6},
    {"high-pass", highPass, 8, 64, 64, 1, 1, 0.0, 0},
    // 32 rows by 64 columns: u = (i - 1)/32, v = (j - 1)/64.
    {"low-pass", lowPass, 8, 32, 64, 5, 1, 0.7071068, 1e-6},
    {"low-pass", lowPass, 8, 32, 64, 1, 9, 0.7071068, 1e-6},
    {"low-pass", lowPass, 8, 32, 64, 29, 1, 0.7071068, 1e-6},
    {"low-pass", lowPass, 8, 32, 64, 5, 9, 0.0623783, 1e-6},  // r = sqrt 2: 1/sqrt(257)
    {"continuation", continuation, 2, 64, 64, 33, 33, 1.38345e-4, 1e-8},
    {"continuation", continuation, 2, 64, 64, 2, 1, 0.821725, 1e-5},
    {"continuation", continuation, -2, 64, 64, 33, 33, 7228.29, 0.01},
    {"continuation", continuation, -2, 64, 64, 2, 1, 1.216951, 1e-5},
    {"continuation", continuation, 0, 64, 64, 17, 5, 1.0, 0},
    {"continuation", continuation, -2, 64, 64, 1, 1, 1.0, 0},
    {"continuation", continuation, 2, 32, 64, 2, 1, 0.675232, 1e-5},  // u = 1/32
    {"continuation", continuation, 2, 32, 64, 1, 2, 0.821725, 1e-5},  // v = 1/64
    {"derivative", derivative, 1, 64, 64, 2, 1, 0.0981747, 1e-6},
    {"derivative", derivative, 1, 64, 64, 33, 33, 4.442877, 1e-5},
    {"derivative", derivative, 3, 64, 64, 2, 1, 9.4624e-4, 1e-7},
    {"derivative", derivative, 3, 64, 64, 33, 33, 87.70, 0.01},
    {"derivative", derivative, 2, 64, 64, 1, 1, 0.0, 0},
};

class Weighting : public filtertest::FilterTest {};

TEST_F(Weighting, FactorsOfSingleElements) {
  for (const SpotCase& c : kSpots) {
    SCOPED_TRACE(::testing::Message() << c);
    fillOnes(c.nrow, c.ncol);
    c.weigh(*this, c.nrow, c.ncol, c.parameter);
    EXPECT_NEAR(WKRE(c.i, c.j), c.factor, c.tolerance);
    EXPECT_EQ(WKIM(c.i, c.j), 0.0f);
  }
}

// A weighting and the factor its filter should give each wavenumber.
struct ResponseCase {
  const char* name;
  void (*weigh)(filtertest::FilterTest&, int, int, float);
  float parameter;
  bool butterworth;  // the Butterworth walk rebuilds (i, 1), (i, NY2+1) beyond NX2+1
  double (*response)(double parameter, double k);
  double slack;  // absolute error allowed per unit of the elements' values
};

std::ostream& operator<<(std::ostream& os, const ResponseCase& c) { return os << c.name << " " << c.parameter; }

const ResponseCase kResponses[] = {
    {"low-pass", lowPass, 8, true, filtertest::lowPass, 2e-7},
    {"low-pass", lowPass, 3, true, filtertest::lowPass, 2e-7},
    // sqrt(1 - 1/(1 + r^16)): the rounding of 1 - q, about 6e-8, becomes
    // up to its square root, 2.5e-4, in the small factors.
    {"high-pass", highPass, 8, true, filtertest::highPass, 2.5e-4},
    {"high-pass", highPass, 20, true, filtertest::highPass, 2.5e-4},
    {"continuation", continuation, 2, false, filtertest::continuation, 2e-7},
    {"continuation", continuation, -1.5, false, filtertest::continuation, 2e-7},
    {"derivative", derivative, 1, false, [](double n, double k) { return filtertest::derivative(int(n), k); }, 2e-7},
    {"derivative", derivative, 3, false, [](double n, double k) { return filtertest::derivative(int(n), k); }, 2e-7},
};

struct Size {
  int nrow, ncol;
};
constexpr Size kSizes[] = {{64, 64}, {32, 64}, {64, 16}, {4, 4}, {8, 32}};

// What element (i, j) must hold after a weighting of a workspace of junk:
// its own value times the factor of its wavenumber, or, where the walk
// rebuilds it, the conjugate of what its mirror must hold.
Complex expected(const ResponseCase& c, int i, int j, int nrow, int ncol) {
  const int nx2 = nrow / 2, ny2 = ncol / 2;
  const bool rebuilt = j > ny2 + 1 || (c.butterworth && i > nx2 + 1 && (j == 1 || j == ny2 + 1));
  if (rebuilt) {
    const int mi = i == 1 ? 1 : nrow + 2 - i;
    const int mj = j == 1 ? 1 : ncol + 2 - j;
    return std::conj(expected(c, mi, mj, nrow, ncol));
  }
  return filtertest::junk(i, j) * c.response(c.parameter, filtertest::radial(i, j, nrow, ncol));
}

TEST_F(Weighting, EveryElementGetsItsFactorOrTheConjugateOfItsMirror) {
  for (const ResponseCase& c : kResponses)
    for (const Size& s : kSizes) {
      SCOPED_TRACE(::testing::Message() << c << " on " << s.nrow << "x" << s.ncol);
      fillJunk();
      c.weigh(*this, s.nrow, s.ncol, c.parameter);
      int wrong = 0;
      for (int i = 1; i <= s.nrow; ++i)
        for (int j = 1; j <= s.ncol; ++j) {
          const Complex want = expected(c, i, j, s.nrow, s.ncol);
          const double allowed = 2e-6 * std::abs(want) + c.slack * std::sqrt(2.0);  // |junk| <= sqrt 2
          if (std::abs(element(i, j) - want) > allowed && ++wrong <= 5)
            ADD_FAILURE() << "element (" << i << ", " << j << ") is " << element(i, j) << ", want " << want;
        }
      // Nothing outside the grid is touched.
      if (s.nrow < kDim) {
        EXPECT_EQ(element(s.nrow + 1, 1), filtertest::junk(s.nrow + 1, 1));
      }
      if (s.ncol < kDim) {
        EXPECT_EQ(element(1, s.ncol + 1), filtertest::junk(1, s.ncol + 1));
      }
    }
}

TEST_F(Weighting, LowAndHighPassPowersAddUpToOne) {
  for (float cutoff : {2.5f, 8.0f, 30.0f}) {
    SCOPED_TRACE(cutoff);
    fillOnes(64, 64);
    lowPass(*this, 64, 64, cutoff);
    const Plane low = WKRE;
    fillOnes(64, 64);
    highPass(*this, 64, 64, cutoff);
    for (int i = 1; i <= 64; ++i)
      for (int j = 1; j <= 64; ++j) ASSERT_NEAR(low(i, j) * low(i, j) + WKRE(i, j) * WKRE(i, j), 1.0, 1e-6);
  }
}

// Cutoffs and heights at the ends of the range of 4-byte reals give the
// limiting factors, never an infinity or a NaN.
struct ExtremeCase {
  const char* name;
  void (*weigh)(filtertest::FilterTest&, int, int, float);
  float parameter;
  double mean, others;  // factor of the mean and of every other element
};

// clang-format off
const ExtremeCase kExtremes[] = {
    {"low-pass", lowPass, 3e38f, 1, 0},          {"low-pass", lowPass, 1e-30f, 1, 1},
    {"low-pass", lowPass, 1e-45f, 1, 1},         {"high-pass", highPass, 3e38f, 0, 1},
    {"high-pass", highPass, 1e-30f, 0, 0},       {"continuation", continuation, 1e3f, 1, 0},
    {"continuation", continuation, 3e38f, 1, 0},
};
// clang-format on

TEST_F(Weighting, ExtremeParametersGiveTheLimitingFactors) {
  for (const ExtremeCase& c : kExtremes) {
    SCOPED_TRACE(::testing::Message() << c.name << " " << c.parameter);
    fillOnes(64, 64);
    c.weigh(*this, 64, 64, c.parameter);
    EXPECT_EQ(WKRE(1, 1), c.mean);
    for (int i = 1; i <= 64; ++i)
      for (int j = 1; j <= 64; ++j) {
        if (i == 1 && j == 1) continue;
        ASSERT_TRUE(std::isfinite(WKRE(i, j)) && std::isfinite(WKIM(i, j))) << i << ", " << j;
        ASSERT_NEAR(WKRE(i, j), c.others, 1e-30) << i << ", " << j;
      }
  }
}

}  // namespace
}  // namespace bw
