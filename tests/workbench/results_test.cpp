// Filter results held to the values the workbench gave before its transform
// and its loops were made faster, to 1e-6 of the result's RMS: grids of odd
// and even sizes (of transform lengths that stayed the same), with and
// without blanks and mirror edges, small ones on one thread and large ones
// split among several. And the same result whatever the number of threads.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/dsaa.h"
#include "tests/support/session.h"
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
  struct {
    int rows, cols;
    double dx, dy;
  } grid;
  struct {
    bool blanks, mapUnits, mirror;
  } how;
  std::function<std::vector<Operation>()> ops;
  Summary before;  // what the workbench gave before
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"odd columns, low-pass in map units",
       {96, 131, 10, 12},
       {false, true, true},
       [] { return std::vector{lowPass(80)}; },
       {5.97073233429,
        53.3074407156,
        {34.8025284, 43.9342995, -57.7729378, 52.2424622, 38.8464012, -21.9614868, 23.1949406, -72.7008972}}},
      {"no edges, high-pass and derivative",
       {64, 64, 1, 1},
       {false, false, false},
       [] {
         return std::vector{highPass(6), derivative(1)};
       },
       {7.00873536985e-09,
        20.2943355868,
        {-7.7595582, 1.30042768, -0.0113985073, -0.437773645, -0.101482056, 16.1953716, 2.40002775, -5.61331797}}},
      {"blanks, continuation and band-pass",
       {150, 121, 5, 5},
       {true, true, true},
       [] {
         return std::vector{continuation(15), bandPass(200, 40)};
       },
       // Since the blank fill is solved exactly rather than relaxed.
       {0.1311306033,
        1.31032184969,
        {2.35316086, -0.152366117, -1.94560695, -0.252781868, -0.41645512, -0.500020921, 0.908398032, 2.00874233}}},
      {"azimuth in grid units",
       {300, 256, 1, 1},
       {false, false, true},
       [] { return std::vector{azimuth(30, 60)}; },
       {7.06451853419,
        47.445077447,
        {45.0801277, -14.1397066, -14.9962587, -34.6568794, -1.7552098, -77.6494751, -23.9261303, -1.14773762}}},
      {"large, low-pass and band-reject",
       {720, 640, 25, 25},
       {true, true, true},
       [] {
         return std::vector{lowPass(500), bandReject(300, 120)};
       },
       // Since the blank fill became the smoothest surface through the data.
       {23.9408322338,
        88.7566879565,
        {34.6206398, 42.4902878, -57.771534, -47.4675026, 49.7165489, 38.4296265, 37.3072548, 140.241547}}},
  };
  return table;
}

Grid run(const Case& c, int threads = 0) {
  Grid g = field(c.grid.rows, c.grid.cols, c.grid.dx, c.grid.dy, c.how.blanks);
  brackwen::Treatment t;
  t.mapUnits = c.how.mapUnits, t.mirror = c.how.mirror, t.threads = threads;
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

// The factors of a row, told once per operation, are the factors of each
// element, for every kind of operation; as reals, for those whose factors
// are real.
TEST(Results, RowFactorsAreTheElementsFactors) {
  using brackwen::OpKind;
  const std::vector<Operation> ops = {
      lowPass(8),
      highPass(8),
      bandPass(20, 6),
      bandReject(20, 6),
      continuation(1.5),
      operation(OpKind::Continue, -0.5, 0.01),
      derivative(2),
      azimuth(30, 75),
      operation(OpKind::DerivativeX),
      operation(OpKind::DerivativeY),
      operation(OpKind::GaussianLowPass, 9),
      operation(OpKind::GaussianHighPass, 9),
      reductionToPole({60, 10}, {45, -20}),
  };
  const brackwen::Shape shape{48, 64, false};
  std::vector<double> kv, k;
  for (long q = 0; q <= 32; ++q) kv.push_back(q / 64.0);
  for (const long p : {-24L, -3L, 0L, 5L}) {
    const double ku = p / 48.0;
    k.clear();
    for (const double v : kv) k.push_back(std::sqrt(ku * ku + v * v));
    const brackwen::WaveRow row{p, ku, kv.data(), k.data(), static_cast<long>(kv.size())};
    for (const Operation& op : ops) {
      std::vector<std::complex<double>> f(kv.size(), 2.0);
      brackwen::multiplyFactors(op, row, shape, f.data());
      for (long b = 0; b < row.n; ++b)
        EXPECT_EQ(f[b], 2.0 * brackwen::factor(op, row.at(b), shape))
            << brackwen::describe(op) << ", element " << p << ", " << b;
      if (!brackwen::hasRealFactor(op)) continue;
      std::vector<double> real(kv.size(), 2.0);
      brackwen::multiplyFactors(op, row, shape, real.data());
      for (long b = 0; b < row.n; ++b)
        EXPECT_EQ(std::complex<double>(real[b]), f[b]) << brackwen::describe(op) << ", real, " << p << ", " << b;
    }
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

// A DSAA file of several megabytes is read in pieces in parallel: its values
// come back as written, and a bad or missing value far into it is still
// refused with its line, row and column.
TEST(LargeDsaa, ReadsInPiecesAsInTurn) {
  testing::TempDir dir;
  Grid g = field(700, 650, 25, 25, true);
  brackwen::writeDsaa(g, dir.file("big.grd"));
  const Grid back = brackwen::readDsaa(dir.file("big.grd"));
  ASSERT_EQ(back.size(), g.size());
  std::size_t differ = 0;
  for (std::size_t k = 0; k < g.size(); ++k)
    differ += !(back.z[k] == g.z[k] || (std::isnan(back.z[k]) && std::isnan(g.z[k])));
  EXPECT_EQ(differ, 0u);

  const std::string text = testing::readFile(dir.file("big.grd"));
  // Row 601 starts after 5 header lines and 600 rows of 65 lines and a blank line each.
  const std::size_t line = 5 + 600 * 66;
  std::size_t at = 0;
  for (std::size_t k = 0; k < line; ++k) at = text.find('\n', at) + 1;
  testing::writeFile(dir.file("bad.grd"), std::string(text).insert(at, "x"));
  try {
    brackwen::readDsaa(dir.file("bad.grd"));
    ADD_FAILURE() << "a bad value is taken";
  } catch (const brackwen::Error& e) {
    EXPECT_NE(std::string(e.what()).find("line " + std::to_string(line + 1) + ": row 601, column 1: 'x"),
              std::string::npos)
        << e.what();
  }
  testing::writeFile(dir.file("short.grd"), text.substr(0, at));
  try {
    brackwen::readDsaa(dir.file("short.grd"));
    ADD_FAILURE() << "a file without its last rows is taken";
  } catch (const brackwen::Error& e) {
    EXPECT_NE(std::string(e.what()).find("row 601, column 1: the file ends here"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace bw::wbtest
