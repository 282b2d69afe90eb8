// Filter results held to the values the workbench gave before its transform
// and its loops were made faster, to 1e-6 of the result's RMS: grids of odd
// and even sizes, with and without blanks and mirror edges, small ones on
// one thread and large ones split among several. And the same result
// whatever the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;
using brackwen::Operation;

// A smooth regional with a local bump and a wave, and optionally blanks: a
// rectangular hole and a scatter of single nodes.
Grid field(int rows, int cols, double dx, double dy, bool blanks) {
  Grid g;
  g.rows = rows, g.cols = cols, g.dx = dx, g.dy = dy;
  g.z.resize(g.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const double bump = std::exp(-((c - 0.4 * cols) * (c - 0.4 * cols) + (r - 0.3 * rows) * (r - 0.3 * rows)) / 60.0);
      g.at(r, c) = static_cast<float>(100 * std::sin(0.07 * c) * std::cos(0.05 * r) + 0.3 * c - 0.2 * r + 20 * bump);
      const bool hole = r > rows / 2 && r < rows / 2 + 6 && c > cols / 3 && c < cols / 3 + 9;
      if (blanks && (hole || (r * 7 + c * 13) % 97 == 0)) g.at(r, c) = NAN;
    }
  return g;
}

struct Summary {
  double mean, rms;
  std::vector<double> probes;  // values at fixed nodes
};

Summary summarise(const Grid& g) {
  Summary s{0, 0, {}};
  double n = 0;
  for (const float v : g.z)
    if (!std::isnan(v)) s.mean += v, s.rms += static_cast<double>(v) * v, n += 1;
  s.mean /= n;
  s.rms = std::sqrt(s.rms / n);
  for (int k = 0; k < 8; ++k) {
    const int r = (k * 37 + 3) % g.rows, c = (k * 53 + 5) % g.cols;
    s.probes.push_back(g.at(r, c));
  }
  return s;
}

struct Case {
  std::string name;
  int rows, cols;
  double dx, dy;
  bool blanks, mapUnits, mirror;
  std::function<std::vector<Operation>()> ops;
  Summary before;  // what the workbench gave before
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"odd sizes, low-pass in map units",
       97,
       131,
       10,
       12,
       false,
       true,
       true,
       [] { return std::vector{lowPass(80)}; },
       {5.93152602006,
        53.0518521824,
        {34.8029022, 44.105545, -57.7728539, 55.2759743, 38.5200958, -24.3857193, 15.7098713, -75.310997}}},
      {"no edges, high-pass and derivative",
       64,
       64,
       1,
       1,
       false,
       false,
       false,
       [] {
         return std::vector{highPass(6), derivative(1)};
       },
       {7.00873536985e-09,
        20.2943355868,
        {-7.7595582, 1.30042768, -0.0113985073, -0.437773645, -0.101482056, 16.1953716, 2.40002775, -5.61331797}}},
      {"blanks, continuation and band-pass",
       150,
       121,
       5,
       5,
       true,
       true,
       true,
       [] {
         return std::vector{continuation(15), bandPass(200, 40)};
       },
       {0.130254251873,
        1.31092566163,
        {1.38185275, -0.127691701, -1.94461036, -0.252455205, -0.407168031, -0.574868441, 0.915327668, 2.00590062}}},
      {"azimuth in grid units",
       300,
       260,
       1,
       1,
       false,
       false,
       true,
       [] { return std::vector{azimuth(30, 60)}; },
       {7.90210229217,
        47.3989061526,
        {45.3549309, -13.2057142, -15.5087185, -31.862915, -1.29043174, -71.0883179, -10.3999023, 6.45390368}}},
      {"large, low-pass and band-reject",
       700,
       650,
       25,
       25,
       true,
       true,
       true,
       [] {
         return std::vector{lowPass(500), bandReject(300, 120)};
       },
       {27.4363440093,
        89.9207242168,
        {34.4221497, 42.4883537, -57.770134, -47.4660454, 49.7195396, 38.437561, 37.3050728, 140.240082}}},
  };
  return table;
}

Grid run(const Case& c, int threads = 0) {
  Grid g = field(c.rows, c.cols, c.dx, c.dy, c.blanks);
  brackwen::Treatment t;
  t.mapUnits = c.mapUnits, t.mirror = c.mirror, t.threads = threads;
  brackwen::filterGrid(g, c.ops(), t);
  return g;
}

std::string listing(const Summary& s) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "{%.12g, %.12g, {", s.mean, s.rms);
  std::string out = buf;
  for (const double p : s.probes) {
    std::snprintf(buf, sizeof buf, "%.9g, ", p);
    out += buf;
  }
  return out + "}}";
}

TEST(Results, StayAsTheyWere) {
  for (const Case& c : cases()) {
    const Summary s = summarise(run(c));
    const double tol = 1e-6 * c.before.rms;
    EXPECT_NEAR(s.mean, c.before.mean, tol) << c.name << ": now " << listing(s);
    EXPECT_NEAR(s.rms, c.before.rms, tol) << c.name << ": now " << listing(s);
    ASSERT_EQ(s.probes.size(), c.before.probes.size()) << c.name;
    for (std::size_t k = 0; k < s.probes.size(); ++k)
      EXPECT_NEAR(s.probes[k], c.before.probes[k], tol) << c.name << ", probe " << k << ": now " << listing(s);
  }
}

// Each row and column is transformed by the same plan whichever block it
// falls in, so the number of threads changes nothing.
TEST(Results, SameOnAnyNumberOfThreads) {
  const Case& large = cases().back();
  const Grid one = run(large, 1);
  for (const int threads : {2, 3, 8, 13}) {
    const Grid g = run(large, threads);
    std::size_t differ = 0;
    for (std::size_t k = 0; k < g.size(); ++k)
      differ += !(g.z[k] == one.z[k] || (std::isnan(g.z[k]) && std::isnan(one.z[k])));
    EXPECT_EQ(differ, 0u) << threads << " threads";
  }
}

}  // namespace
}  // namespace bw::wbtest
