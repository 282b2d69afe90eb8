// Continuation and the first vertical derivative on analytic fields, side
// by side with GMT's grdfft (with its plane removal, extension and taper, at
// its most accurate size and at ours): ours is at least as accurate inside
// the grid and at its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "brackwen/io.h"
#include "core/treatment.h"
#include "tests/support/session.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

bool haveGmt() { return std::system("command -v gmt >/dev/null 2>&1") == 0; }

struct Case {
  Body body;
  int rows, cols;
  double dx, dy;
};

std::vector<Case> cases() {
  return {
      {sphere(32, 32, 6, 1000), 64, 64, 1, 1},
      {withGradient(sphere(32, 32, 6, 1000), 0.4, -0.3), 64, 64, 1, 1},
      {prism(24, 40, 20, 36, 3, 8, 1), 64, 64, 1, 1},
      {withGradient(prism(24, 40, 20, 36, 3, 8, 1), 0.2, 0.5), 64, 64, 1, 1},
      {sphere(20, 20, 6, 1000), 80, 60, 1.0 / 3 * 2, 0.5},
      {withGradient(prism(12, 28, 14, 26, 3, 8, 1), -0.3, 0.2), 80, 60, 1.0 / 3 * 2, 0.5},
  };
}

// The grid as a GMT grid file in `dir`: GMT gets a table of nodes (blank
// nodes left out, which GMT leaves NaN) and makes a Cartesian grid of it.
std::string gmtGrid(const Grid& input, const testing::TempDir& dir) {
  const std::string xyz = dir.file("in.xyz");
  std::string in = dir.file("in.nc");
  std::string table;
  char line[96];
  for (int r = 0; r < input.rows; ++r)
    for (int c = 0; c < input.cols; ++c) {
      if (std::isnan(input.at(r, c))) continue;
      std::snprintf(line, sizeof line, "%.17g %.17g %.9g\n", input.xlo + c * input.dx, input.ylo + r * input.dy,
                    static_cast<double>(input.at(r, c)));
      table += line;
    }
  testing::writeFile(xyz, table);
  char region[160];
  std::snprintf(region, sizeof region, "-R%.17g/%.17g/%.17g/%.17g -I%.17g/%.17g", input.xlo, input.xhi(), input.ylo,
                input.yhi(), input.dx, input.dy);
  const std::string make = "gmt xyz2grd " + xyz + " " + region + " -G" + in + " 2>&1";
  EXPECT_EQ(std::system(make.c_str()), 0) << make;
  return in;
}

// GMT's grdfft on the grid: -C H or -D, with -N `sizing`.
Grid gmtResult(const Grid& input, const std::string& operation, const std::string& sizing,
               const testing::TempDir& dir) {
  const std::string in = gmtGrid(input, dir), out = dir.file("out.nc");
  const std::string command = "gmt grdfft " + in + " " + operation + " -N" + sizing + " -G" + out + " 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return brackwen::readGrid(out);
}

// The plane (or the mean alone) that GMT removes before its transform and
// leaves out of its result: the least-squares fit to every node.
Grid trendOf(const Grid& g, bool plane) {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sz = 0, sxz = 0, syz = 0;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const double x = c, y = r, v = g.at(r, c);
      n += 1, sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y, sz += v, sxz += x * v, syz += y * v;
    }
  const double mx = sx / n, my = sy / n, mz = sz / n;
  const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
  const double cxz = sxz / n - mx * mz, cyz = syz / n - my * mz;
  const double det = cxx * cyy - cxy * cxy;
  const double bx = plane ? (cxz * cyy - cyz * cxy) / det : 0, by = plane ? (cyz * cxx - cxz * cxy) / det : 0;
  Grid t = g;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) t.at(r, c) = static_cast<float>(mz + bx * (c - mx) + by * (r - my));
  return t;
}

Grid plus(Grid a, const Grid& b) {
  for (std::size_t k = 0; k < a.z.size(); ++k) a.z[k] += b.z[k];
  return a;
}

struct Measured {
  std::string what;
  Errors ours, gmt;
};

void expectAtLeastAsGood(const Measured& m) {
  SCOPED_TRACE(m.what);
  std::printf("%-52s ours %.2e / %.2e   gmt %.2e / %.2e\n", m.what.c_str(), m.ours.inside, m.ours.edge, m.gmt.inside,
              m.gmt.edge);
  EXPECT_LE(m.ours.inside, m.gmt.inside);
  EXPECT_LE(m.ours.edge, m.gmt.edge);
}

TEST(AgainstGmt, ContinuationAndDerivative) {
  if (!haveGmt()) GTEST_SKIP() << "gmt is not installed (Debian package gmt)";
  testing::TempDir dir;
  constexpr double kHeight = 2;
  constexpr int kBorder = 6;
  for (const Case& c : cases()) {
    const Grid data = sample(c.body.field, c.rows, c.cols, c.dx, c.dy);
    const Grid up = sample(c.body.field, c.rows, c.cols, c.dx, c.dy, kHeight);
    const Grid dz = sample(c.body.derivative, c.rows, c.cols, c.dx, c.dy);
    const std::string where = c.body.name + (c.dx == c.dy ? ", square" : ", non-square");
    const Errors oursUp = errors(filtered(data, {continuation(kHeight)}), up, kBorder);
    const Errors oursDz = errors(filtered(data, {derivative(1)}), dz, kBorder);
    // GMT at the size it finds most accurate with the mean removed, and at
    // our size with the mean or the plane removed; what it removed is
    // added back to its continuation, which leaves a plane as it is.
    const std::string size = std::to_string(brackwen::transformLength(c.cols, true)) + "/" +
                             std::to_string(brackwen::transformLength(c.rows, true));
    for (const std::string& sizing : {std::string("a+a"), size + "+a", size + "+d"}) {
      const Grid trend = trendOf(data, sizing.back() == 'd');
      auto label = [&](const char* what) {
        std::string s = where;
        s += what;
        return s += sizing;
      };
      const Grid gmtUp = plus(gmtResult(data, "-C" + std::to_string(kHeight), sizing, dir), trend);
      expectAtLeastAsGood({label(", up 2, -N"), oursUp, errors(gmtUp, up, kBorder)});
      expectAtLeastAsGood({label(", dz, -N"), oursDz, errors(gmtResult(data, "-D", sizing, dir), dz, kBorder)});
    }
  }
}

}  // namespace
}  // namespace bw::wbtest

namespace bw::wbtest {
namespace {

// The RMS difference over the nodes where `where` holds.
template <class Where>
double rmsWhere(const Grid& a, const Grid& b, Where where) {
  double sum = 0;
  long n = 0;
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.cols; ++c)
      if (where(r, c)) sum += std::pow(double(a.at(r, c)) - b.at(r, c), 2), ++n;
  return std::sqrt(sum / static_cast<double>(n));
}

// Holes on the flank of an anomaly, filled by us and by GMT's spline
// (grdfill -As), then filtered the same way (ours blanks the hole again):
// next to the hole ours is as close to the filtered truth as GMT's, or
// closer. The fill inside the hole is shown beside it.
TEST(AgainstGmt, FillNextToAHole) {
  if (!haveGmt()) GTEST_SKIP() << "gmt is not installed (Debian package gmt)";
  testing::TempDir dir;
  struct Hole {
    int r0, r1, c0, c1;  // rows r0..r1-1, columns c0..c1-1
  };
  struct Case {
    Body body;
    Hole hole;
  };
  const Body central = withGradient(sphere(48, 44, 7, 5000), 0.2, -0.1);
  const Case cases[] = {
      {central, {36, 44, 52, 60}},                                           // small
      {central, {30, 50, 50, 66}},                                           // large, reaching the crest
      {withGradient(sphere(82, 40, 7, 5000), 0.2, -0.1), {36, 50, 86, 96}},  // at the grid's edge
      {central, {24, 64, 28, 68}},  // deep enough to be filled from coarser grids within it
  };
  for (const Case& k : cases) {
    const Hole h = k.hole;
    SCOPED_TRACE(::testing::Message() << "hole rows " << h.r0 << ".." << h.r1 << ", columns " << h.c0 << ".." << h.c1);
    const Grid truth = sample(k.body.field, 96, 96, 1, 1);
    auto inHole = [&](int r, int c) { return r >= h.r0 && r < h.r1 && c >= h.c0 && c < h.c1; };
    auto nextTo = [&](int r, int c) {
      return !inHole(r, c) && r >= h.r0 - 6 && r < h.r1 + 6 && c >= h.c0 - 6 && c < h.c1 + 6;
    };
    Grid holed = truth;
    for (int r = h.r0; r < h.r1; ++r)
      for (int c = h.c0; c < h.c1; ++c) holed.at(r, c) = NAN;
    const std::string filled = dir.file("filled.nc");
    const std::string command = "gmt grdfill " + gmtGrid(holed, dir) + " -As -G" + filled + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Grid gmt = brackwen::readGrid(filled);
    Grid ours = holed;
    brackwen::fillBlanks(ours.z, ours.rows, ours.cols);
    const std::vector<brackwen::Operation> ops = {continuation(2), derivative(1)};
    const Grid exact = filtered(truth, ops);
    const double oursNear = rmsWhere(filtered(holed, ops), exact, nextTo);
    const double gmtNear = rmsWhere(filtered(gmt, ops), exact, nextTo);
    std::printf("fill: next to the hole, filtered, ours %.3g gmt %.3g; in the hole ours %.3g gmt %.3g\n", oursNear,
                gmtNear, rmsWhere(ours, truth, inHole), rmsWhere(gmt, truth, inHole));
    EXPECT_LE(oursNear, gmtNear);
  }
}

}  // namespace
}  // namespace bw::wbtest
