// The overlap of tiles: the rule's numbers, and tiles filtered one by one
// with that overlap giving the whole grid's result inside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "brackwen/tiles.h"
#include "tests/workbench/fields.h"
#include "tests/workbench/support.h"

namespace bw::wbtest {
namespace {

using brackwen::Grid;
using brackwen::Operation;
using brackwen::Overlap;
using brackwen::Treatment;

TEST(TileOverlap, FollowsTheLongestWavelengthsHeightsAndOrders) {
  struct Row {
    const char* what;
    std::vector<Operation> ops;
    bool mapUnits;
    double dx, dy;
    long rows, cols;
  };
  // The expected counts are four times the longest wavelength over the spacing, rows by dy and
  // columns by dx: 4 * 2000 / 50 = 160 and 4 * 2000 / 100 = 80. Continuation takes 64 times its
  // height whatever the sign (64 * 50 / 100 = 32), a derivative 32 nodes per order, and a chain
  // the sum, 40 + 32 = 72. Fractions round up: 40.04 becomes 41.
  const Row rows[] = {
      {"low-pass, X and Y apart", {lowPass(2000)}, true, 100, 50, 160, 80},
      {"high-pass", {highPass(1000)}, true, 100, 100, 40, 40},
      {"band-pass: the longer wavelength", {bandPass(3000, 1000)}, true, 100, 100, 120, 120},
      {"band-reject", {bandReject(3000, 1000)}, true, 100, 100, 120, 120},
      {"upward", {continuation(50)}, true, 100, 100, 32, 32},
      {"downward", {continuation(-50)}, true, 100, 100, 32, 32},
      {"a chain adds", {lowPass(1000), continuation(50)}, true, 100, 100, 72, 72},
      {"derivative: nodes per order", {derivative(2)}, true, 100, 10, 64, 64},
      {"azimuth in nodes, with a low-pass", {azimuth(-10, 10), lowPass(1000)}, true, 100, 100, 104, 104},
      {"grid units ignore the spacing", {lowPass(8)}, false, 0, -1, 32, 32},
      {"a part of a node is a node", {lowPass(1001)}, true, 100, 100, 41, 41},
  };
  for (const Row& r : rows) {
    const Overlap o = brackwen::tileOverlap(r.ops, Treatment{r.mapUnits, true}, r.dx, r.dy);
    EXPECT_EQ(o.rows, r.rows) << r.what;
    EXPECT_EQ(o.cols, r.cols) << r.what;
  }
}

TEST(TileOverlap, RefusesMapUnitsWithoutASpacing) {
  // NaN compares false with everything, so a check for dx <= 0 alone would let it through.
  for (const double dx : {0.0, -1.0, std::nan("")})
    EXPECT_THROW(brackwen::tileOverlap({lowPass(10)}, Treatment{}, dx, 1), brackwen::Error) << dx;
}

// Buried masses of many depths and a regional gradient: a spectrum as red
// as a survey's.
Grid survey(int rows, int cols, double spacing) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> x(0, cols * spacing), y(0, rows * spacing), depth(200, 6000), mass(-1, 1);
  std::vector<Body> bodies;
  for (int k = 0; k < 40; ++k) {
    // Drawn once, since z is both the depth and the scale of the strength: up to 4e4 at 200, 3.6e7
    // at 6000.
    const double z = depth(rng);
    bodies.push_back(sphere(x(rng), y(rng), z, mass(rng) * z * z));
  }
  const Field sum = [bodies](double px, double py, double up) {
    double v = 0.002 * px - 0.001 * py;
    for (const Body& b : bodies) v += b.field(px, py, up);
    return v;
  };
  return sample(sum, rows, cols, spacing, spacing);
}

// g filtered tile by tile: tiles of `inner` nodes square keep their inside,
// each filtered with the overlap around it.
Grid tiled(const Grid& g, const std::vector<Operation>& ops, int inner) {
  const Overlap o = brackwen::tileOverlap(ops, Treatment{}, g.dx, g.dy);
  Grid out = g;
  for (int r0 = 0; r0 < g.rows; r0 += inner)
    for (int c0 = 0; c0 < g.cols; c0 += inner) {
      // Clipped at the grid's edges. With an overlap of 60 and inner 128, the tile at r0 = 128
      // reads rows 68 to 315, the one at 512 rows 452 to 599.
      const int lo = std::max<int>(0, r0 - o.rows), hi = std::min<int>(g.rows, r0 + inner + o.rows);
      const int left = std::max<int>(0, c0 - o.cols), right = std::min<int>(g.cols, c0 + inner + o.cols);
      Grid t = g;
      // Set before size() is asked for the tile's node count; the spacing stays as copied from g.
      t.rows = hi - lo, t.cols = right - left;
      t.z.assign(t.size(), 0);
      for (int r = lo; r < hi; ++r)
        std::copy_n(g.z.begin() + static_cast<std::ptrdiff_t>(r) * g.cols + left, t.cols, &t.at(r - lo, 0));
      t = filtered(t, ops);
      // The kept part starts at r0 - lo in the tile: row 60 for r0 = 128, row 0 for the first
      // tile. Results go to `out` while tiles are read from g, so no tile takes filtered values as
      // its overlap.
      for (int r = r0; r < std::min(g.rows, r0 + inner); ++r)
        std::copy_n(&t.at(r - lo, c0 - left), std::min(inner, g.cols - c0), &out.at(r, c0));
    }
  return out;
}

// The RMS of the difference over the RMS of `whole`, `border` nodes inside.
double relativeRms(const Grid& got, const Grid& whole, int border) {
  double diff = 0, sum = 0;
  for (int r = border; r < whole.rows - border; ++r)
    for (int c = border; c < whole.cols - border; ++c) {
      const double d = got.at(r, c) - whole.at(r, c);
      diff += d * d;
      sum += double(whole.at(r, c)) * whole.at(r, c);
    }
  // Both sums run over the same nodes, so their count cancels. A border that leaves no nodes gives
  // 0 / 0, a NaN, which fails EXPECT_LT.
  return std::sqrt(diff / sum);
}

TEST(TileOverlap, TilesWithItGiveTheWholeGridsResult) {
  const Grid g = survey(600, 520, 100);
  const std::vector<Operation> chains[] = {{lowPass(1500)}, {highPass(1500)}, {bandPass(2000, 600)}};
  for (const std::vector<Operation>& ops : chains) {
    const Overlap o = brackwen::tileOverlap(ops, Treatment{}, g.dx, g.dy);
    // Tiles have no overlap beyond the grid's edge, so a border as wide as the overlap is left
    // out: 60 nodes for 1500, 80 for 2000. One border serves rows and columns because the spacing
    // is equal.
    EXPECT_LT(relativeRms(tiled(g, ops, 128), filtered(g, ops), static_cast<int>(o.rows)), 1e-3)
        << brackwen::describe(ops.front());
  }
}

}  // namespace
}  // namespace bw::wbtest
