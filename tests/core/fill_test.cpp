// The blank fill against surfaces it must give back exactly: a plane, in
// holes on the edges too, and a quadratic surface in holes away from the
// edges (its curvature is the same everywhere, so no change
// of curvature is the least there is). The data are never moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/treatment.h"

namespace bw::wbtest {
namespace {

struct Hole {
  int r0, r1, c0, c1;  // rows r0..r1-1, columns c0..c1-1
};

TEST(Fill, GivesBackPlanesAndQuadraticsAndKeepsTheData) {
  constexpr int kRows = 70, kCols = 90;
  struct Case {
    std::string what;
    std::function<double(int r, int c)> surface;
    std::vector<Hole> holes;
    double worst;  // as a fraction of the surface's range: the relaxation stops short of exact
  };
  const Case cases[] = {
      {"plane, holes on edges and inside",
       [](int r, int c) { return 20 + 0.5 * c - 0.25 * r; },
       {{30, 41, 84, 90}, {64, 70, 40, 52}, {20, 26, 20, 30}},
       0.005},
      {"quadratic, holes inside",
       [](int r, int c) { return 0.01 * (c - 40) * (c - 40) - 0.02 * r * c + 0.03 * r * r; },
       {{10, 18, 10, 22}, {40, 52, 50, 60}, {30, 31, 70, 71}},
       0.005},
      {"quadratic, a hole too deep to solve at full resolution",
       [](int r, int c) { return 0.01 * (c - 40) * (c - 40) - 0.02 * r * c + 0.03 * r * r; },
       {{20, 50, 25, 65}},
       0.005},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<float> z(static_cast<std::size_t>(kRows) * kCols);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) z[static_cast<std::size_t>(r) * kCols + c] = static_cast<float>(k.surface(r, c));
    const std::vector<float> exact = z;
    for (const Hole& h : k.holes)
      for (int r = h.r0; r < h.r1; ++r)
        for (int c = h.c0; c < h.c1; ++c) z[static_cast<std::size_t>(r) * kCols + c] = NAN;
    const std::vector<float> holed = z;
    const auto [lo, hi] = std::minmax_element(exact.begin(), exact.end());
    brackwen::fillBlanks(z, kRows, kCols);
    for (std::size_t n = 0; n < z.size(); ++n) {
      if (std::isnan(holed[n]))
        ASSERT_NEAR(z[n], exact[n], k.worst * (*hi - *lo)) << "node " << n;
      else
        ASSERT_EQ(z[n], holed[n]) << "node " << n;
    }
  }
}

// A datum alone does not fix the fill (every plane through it would do):
// the fill still ends, with every node at the datum, in a group of holes
// small enough to be solved densely as in a large one.
TEST(Fill, FillsWhatTheDataLeaveFree) {
  struct Case {
    int rows, cols, r, c;
  };
  for (const Case& t : {Case{30, 40, 12, 17}, Case{6, 7, 2, 3}}) {
    std::vector<float> z(static_cast<std::size_t>(t.rows) * t.cols, NAN);
    z[static_cast<std::size_t>(t.r) * t.cols + t.c] = 5;
    brackwen::fillBlanks(z, t.rows, t.cols);
    for (std::size_t n = 0; n < z.size(); ++n) ASSERT_NEAR(z[n], 5, 1e-3) << t.rows << "x" << t.cols << " node " << n;
  }
}

// Holes of many sizes, some deep, on one thread and on several: the same
// values to the bit.
TEST(Fill, SameOnAnyNumberOfThreads) {
  constexpr int kRows = 300, kCols = 260;
  std::vector<float> z(static_cast<std::size_t>(kRows) * kCols);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      z[static_cast<std::size_t>(r) * kCols + c] = static_cast<float>(std::sin(r * 0.05) * std::cos(c * 0.04));
  for (int k = 0; k < 40; ++k) {
    const int side = 2 + (k * 7) % 45, r0 = (k * 53) % kRows, c0 = (k * 97) % kCols;
    for (int r = r0; r < std::min(kRows, r0 + side); ++r)
      for (int c = c0; c < std::min(kCols, c0 + side); ++c) z[static_cast<std::size_t>(r) * kCols + c] = NAN;
  }
  std::vector<float> one = z;
  brackwen::fillBlanks(one, kRows, kCols, 1);
  for (const int threads : {2, 5}) {
    std::vector<float> many = z;
    brackwen::fillBlanks(many, kRows, kCols, threads);
    EXPECT_EQ(many, one) << threads << " threads";
  }
}

}  // namespace
}  // namespace bw::wbtest
