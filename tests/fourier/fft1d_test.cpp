/*
 * Checks the one-dimensional transform FFT1D and the quarter-wave cosine table that COSTAB builds
 * for it. A table of n/4 + 1 cosines has to be filled for the length first; FFT1D then takes it
 * together with the real and imaginary parts, which it transforms in place. Sign -1 is the forward
 * transform and carries the factor 1/n, sign 1 is the inverse without a factor, so one after the
 * other gives back the input. Results are held against analytic answers, the input itself and a
 * plain reference, and the last test looks at the twiddle order inside radix2::Plan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <vector>

#include "fourier/fft.h"
#include "fourier/radix2.h"
#include "tests/fourier/fixture.h"
#include "tests/fourier/reference.h"

namespace bw {
namespace {

using testing::kSizes;
constexpr double kTwoPi = 6.283185307179586;

// The array is longer than the n/4 + 1 entries COSTAB is asked for. The rest keeps -7, which no
// cosine can be, so a write past the end shows. For n = 16 entries 0 to 4 are filled.
std::vector<float> table(int n) {
  std::vector<float> t(kDim, -7.0f);
  COSTAB(t.data(), kDim, n / 4 + 1);
  return t;
}

TEST(Costab, QuarterWaveForEveryLength) {
  for (int n : kSizes) {
    SCOPED_TRACE(n);
    const int nt = n / 4 + 1;
    const std::vector<float> t = table(n);
    EXPECT_EQ(t[0], 1.0f);
    for (int i = 1; i <= nt; ++i) EXPECT_NEAR(t[i - 1], std::cos(kTwoPi * (i - 1) / n), 1e-7) << "T(" << i << ")";
    for (int i = nt + 1; i <= kDim; ++i) EXPECT_EQ(t[i - 1], -7.0f) << "T(" << i << ") written";
  }
}

// One vector, its transform in one direction and the analytic answer.
struct Case {
  const char* name;
  int is;
  int n;
  std::function<std::complex<double>(int)> input;     // x(k), k from 0
  std::function<std::complex<double>(int)> expected;  // X(k)
};

TEST(Fft1d, AnalyticTransforms) {
  using C = std::complex<double>;
  // A cosine of one cycle over 8 points splits into two halves, at k = 1 and at its mirror 8 - 1 =
  // 7; the sine splits likewise into -i/2 and i/2.
  const Case cases[] = {
      {"constant forward", -1, 16, [](int) { return C(2.5); }, [](int k) { return k == 0 ? C(2.5) : C(0); }},
      {"impulse forward", -1, 32, [](int k) { return C(k == 0); }, [](int) { return C(1.0 / 32); }},
      {"impulse inverse", 1, 32, [](int k) { return C(k == 0); }, [](int) { return C(1); }},
      {"cos forward", -1, 8, [](int k) { return C(std::cos(kTwoPi * k / 8)); },
       [](int k) { return (k == 1 || k == 7) ? C(0.5) : C(0); }},
      {"sin forward", -1, 8, [](int k) { return C(std::sin(kTwoPi * k / 8)); },
       [](int k) { return k == 1   ? C(0, -0.5)
                          : k == 7 ? C(0, 0.5)
                                   : C(0); }},
      {"tone inverse", 1, 64, [](int k) { return C(k == 3); },
       [](int k) { return std::polar(1.0, kTwoPi * 3 * k / 64); }},
      {"shortest length", -1, 4, [](int k) { return C(k + 1, 0); },
       [](int k) {
         // With x = 1, 2, 3, 4 the sum 10 gives X(0) = 10/4 = 2.5, and X(1) = (1 - 2i - 3 + 4i)/4
         // = -0.5 + 0.5i.
         return std::vector<C>{{2.5, 0}, {-0.5, 0.5}, {-0.5, 0}, {-0.5, -0.5}}[k];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> t = table(c.n);
    std::vector<float> xr(kDim), xi(kDim);
    for (int k = 0; k < c.n; ++k) {
      xr[k] = static_cast<float>(c.input(k).real());
      xi[k] = static_cast<float>(c.input(k).imag());
    }
    int nt = 0;
    FFT1D(c.is, xr.data(), xi.data(), kDim, c.n, t.data(), kDim, nt);
    for (int k = 0; k < c.n; ++k) {
      EXPECT_NEAR(xr[k], c.expected(k).real(), 2e-6) << "element " << k + 1;
      EXPECT_NEAR(xi[k], c.expected(k).imag(), 2e-6) << "element " << k + 1;
    }
  }
}

TEST(Fft1d, ForwardThenInverseReturnsTheInput) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  for (int n : kSizes) {
    SCOPED_TRACE(n);
    const std::vector<float> t = table(n);
    std::vector<float> xr(kDim), xi(kDim);
    for (int k = 0; k < n; ++k) xr[k] = value(gen), xi[k] = value(gen);
    const std::vector<float> r0 = xr, i0 = xi;
    int nt = 0;
    FFT1D(-1, xr.data(), xi.data(), kDim, n, t.data(), kDim, nt);
    FFT1D(1, xr.data(), xi.data(), kDim, n, t.data(), kDim, nt);
    for (int k = 0; k < n; ++k) {
      // Inputs reach 100, where neighbouring floats lie about 7.6e-6 apart, so 1e-4 allows for
      // some thirteen such steps.
      EXPECT_NEAR(xr[k], r0[k], 1e-4) << k;
      EXPECT_NEAR(xi[k], i0[k], 1e-4) << k;
    }
  }
}

// The production transform gives the same bits as the plain rendering, for
// every length and both directions, and leaves the elements past N alone.
TEST(Fft1d, SameBitsAsThePlainRendering) {
  std::mt19937 gen(11);
  std::uniform_real_distribution<float> value(-50.0f, 50.0f);
  for (int n : kSizes)
    for (int is : {-1, 1}) {
      SCOPED_TRACE(::testing::Message() << "N " << n << " IS " << is);
      const std::vector<float> t = table(n);
      // The reference counts from 1, so rr and ri are one longer and leave slot 0 unused. 99 and
      // -99 lie outside the random range, so no input can pass for an untouched element.
      std::vector<float> xr(kDim, 99.0f), xi(kDim, -99.0f), rr(n + 1), ri(n + 1);
      // Each draw goes to both arrays, so the two transforms start from identical floats.
      for (int k = 0; k < n; ++k) rr[k + 1] = xr[k] = value(gen), ri[k + 1] = xi[k] = value(gen);
      int nt = 0;
      FFT1D(is, xr.data(), xi.data(), kDim, n, t.data(), kDim, nt);
      testing::referenceFft(is, rr.data(), ri.data(), n, testing::referenceTable(n).data());
      for (int k = 0; k < n; ++k) {
        EXPECT_EQ(xr[k], rr[k + 1]) << "element " << k + 1;
        EXPECT_EQ(xi[k], ri[k + 1]) << "element " << k + 1;
      }
      for (int k = n; k < kDim; ++k) {
        EXPECT_EQ(xr[k], 99.0f) << "element " << k + 1 << " written";
        EXPECT_EQ(xi[k], -99.0f) << "element " << k + 1 << " written";
      }
    }
}

TEST(Fft1d, OverwritesTheTableCount) {
  for (int n : kSizes) {
    const std::vector<float> t = table(n);
    std::vector<float> xr(kDim), xi(kDim);
    int nt = 999;
    FFT1D(-1, xr.data(), xi.data(), kDim, n, t.data(), kDim, nt);
    EXPECT_EQ(nt, n / 4 + 1) << n;
  }
}

// The eight groups of the last stage of a 16-point transform take their
// twiddles in the order J = 0, 4, 2, 6, 1, 5, 3, 7.
TEST(Fft1d, GroupOrderOfASixteenPointStage) {
  const float t[] = {1, 2, 3, 4, 5};  // distinct entries show which J was taken
  const radix2::Plan plan(-1, 16, t, 5);
  const int expected[] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int g = 0; g < 8; ++g) {
    const int j = expected[g];
    // The table stops at a quarter wave, so J past 4 is mirrored about it and the cosine changes
    // sign: J = 5 gives k = 3, c = -t[3] = -4 and s = -t[1] = -2. The sine is read from the same
    // table backwards, negated for the forward direction.
    const int k = j <= 4 ? j : 8 - j;
    EXPECT_EQ(plan.twiddle(g).c, j <= 4 ? t[k] : -t[k]) << "group " << g;
    EXPECT_EQ(plan.twiddle(g).s, -t[4 - k]) << "group " << g;
  }
}

}  // namespace
}  // namespace bw
