/*
 * Checks the viewing geometry against values worked out by hand: the eye and its matrices, the
 * order in which nodes are visited, the fit of the projected grid to the screen, and the keys that
 * turn the view. setViewMatrices fills the shared HORIZN, so it runs before the tests read that or
 * project a node. RENDOFF's Fit then goes to toScreen with each projected point. The Spin tests
 * instead feed typed keys to SPN and compare the View it leaves.
 */
#include "surface/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "tests/surface/fixture.h"
#include "tests/surface/grids.h"
#include "tests/surface/keyhost.h"

namespace bw {
namespace {

// The eye stays 256 from the vertical axis, so its distance is 256 / cos(elev): 362.04 at 45
// degrees and about 146,677 at 89.9.
View viewAt(float azim, float elev) {
  return View{azim, elev, 256.0f * std::cos(azim * 0.0174533f), 256.0f * std::sin(azim * 0.0174533f),
              256.0f * std::tan(elev * 0.0174533f)};
}

class ViewGeometry : public testing::SurfaceTest {};

TEST_F(ViewGeometry, StartsAt45By45) {
  const View v = startView();
  EXPECT_EQ(v.AZIM, 45.0f);
  EXPECT_EQ(v.ELEV, 45.0f);
  EXPECT_NEAR(v.VX, 181.02f, 0.01f);
  EXPECT_NEAR(v.VY, 181.02f, 0.01f);
  EXPECT_NEAR(v.VZ, 256.0f, 0.01f);
  EXPECT_NEAR(eyeDistance(v), 362.04f, 0.01f);
  setViewMatrices(v);
  const Mat3& m = HORIZN.VIEWM;
  // U = cE (cA X + sA Y) + sE ZS, V = -sA X + cA Y, W = -sE (cA X + sA Y) + cE ZS.
  const float expected[3][3] = {{0.5f, 0.5f, 0.7071f}, {-0.7071f, 0.7071f, 0}, {-0.5f, -0.5f, 0.7071f}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(m(i, j), expected[i - 1][j - 1], 1e-4f) << i << "," << j;
}

TEST_F(ViewGeometry, EdgeOnAndNearlyVerticalViews) {
  const View flat = viewAt(15, 0);
  EXPECT_EQ(flat.VZ, 0.0f);
  setViewMatrices(flat);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(HORIZN.ELEVM(i, j), i == j ? 1.0f : 0.0f, 1e-6f);
  EXPECT_NEAR(eyeDistance(viewAt(45, 89.9f)), 146700.0f, 200.0f);
}

// The outer loop moves away from the eye and each inner run goes left to
// right on the screen, in every quadrant.
TEST_F(ViewGeometry, NodeOrderGoesNearestFirstAndLeftToRight) {
  const int nrow = 4, ncol = 3;
  for (int k = 0; k < 24; ++k) {
    const float azim = 15.0f * static_cast<float>(k);
    setViewMatrices(viewAt(azim, 45));
    const NodeOrder order = nodeOrder(azim, nrow, ncol);
    ASSERT_EQ(order.N1 * order.N2, nrow * ncol);
    const Mat3& m = HORIZN.VIEWM;
    // The height term is left out, since the order depends on the position in plan alone. A larger
    // U is nearer to the eye.
    auto depth = [&](Node n) { return m(1, 1) * n.X + m(1, 2) * n.Y; };
    auto across = [&](Node n) { return m(2, 1) * n.X + m(2, 2) * n.Y; };
    for (int i = 1; i <= order.N1; ++i)
      for (int j = 1; j <= order.N2; ++j) {
        const Node n = order.at(i, j);
        ASSERT_TRUE(n.X >= 1 && n.X <= nrow && n.Y >= 1 && n.Y <= ncol) << azim;
        if (j > 1) {
          EXPECT_GT(across(n), across(order.at(i, j - 1)) + 1e-4f) << "azimuth " << azim;
        }
        // Only the same place in neighbouring runs is compared, because whole runs overlap in
        // depth. At azimuth 45 the first run has (4,1) at 0.5 * 4 + 0.5 * 1 = 2.5, and the second
        // has (3,3), nearer at 3.0.
        if (i > 1) {
          EXPECT_LE(depth(n), depth(order.at(i - 1, j)) + 1e-4f) << "azimuth " << azim;
        }
      }
  }
}

TEST_F(ViewGeometry, NodeOrderQuadrantsStartAtTheirBoundaries) {
  struct Case {
    float azim;
    int n1;
    Node first, last;
  };
  // clang-format off
  const Case cases[] = {
      {0, 4, {4, 1}, {1, 3}},     {89.9f, 4, {4, 1}, {1, 3}}, {90, 3, {4, 3}, {1, 1}},
      {180, 4, {1, 3}, {4, 1}},   {270, 3, {1, 1}, {4, 3}},   {359.9f, 3, {1, 1}, {4, 3}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // A quadrant includes its lower boundary: at 89.9 the outer loop still takes the 4 rows, at 90
    // the 3 columns. N1 and the two end corners together fix the direction of both loops.
    const NodeOrder o = nodeOrder(c.azim, 4, 3);
    EXPECT_EQ(o.N1, c.n1) << c.azim;
    EXPECT_EQ(o.at(1, 1).X, c.first.X) << c.azim;
    EXPECT_EQ(o.at(1, 1).Y, c.first.Y) << c.azim;
    EXPECT_EQ(o.at(o.N1, o.N2).X, c.last.X) << c.azim;
    EXPECT_EQ(o.at(o.N1, o.N2).Y, c.last.Y) << c.azim;
  }
}

TEST_F(ViewGeometry, VerticalScaleSpansTheReliefInNodeIntervals) {
  // The larger side counts, whichever it is: 0.8 * 32 / 2 = 12.8 here, and 1 * 64 / 0.0001 =
  // 640000 below.
  EXPECT_FLOAT_EQ(verticalScale(32, 16, 2.0f, 0.8f), 12.8f);
  EXPECT_FLOAT_EQ(verticalScale(8, 64, 0.0001f, 1.0f), 640000.0f);  // a flat grid
}

class Rendoff : public testing::SurfaceTest {};

// Every node lands in the box around column 400, for every azimuth and the
// elevations the rotation prompt reaches from 45.
TEST_F(Rendoff, KeepsEveryNodeInsideTheBox) {
  struct Screen {
    int iscr;
    float width, height;
    int middleRow;
  };
  const Screen screens[] = {{9, 425, 232, 164}, {2, 400, 125, 90}};
  // The values just under a multiple of 15 come from stepping down from the 89.9 limit; 0.00001 is
  // what a step from 15 leaves.
  const float elevations[] = {0, 0.00001f, 14.9f, 15, 29.9f, 30, 44.9f, 45, 59.9f, 60, 74.9f, 75, 89.9f};
  testing::ringGrid(WKRE);
  for (const Screen& s : screens)
    for (int k = 0; k < 24; ++k)
      for (float elev : elevations) {
        const View view = viewAt(15.0f * static_cast<float>(k), elev);
        setViewMatrices(view);
        const NodeOrder order = nodeOrder(view.AZIM, 32, 32);
        const float zscale = verticalScale(32, 32, 1.2172f, 0.8f);
        const float l = eyeDistance(view);
        // RENDOFF takes the height before the width, the reverse of their order in Screen.
        const Fit fit = RENDOFF(WKRE, order, zscale, l, s.height, s.width, s.iscr);
        int cmin = 10000, cmax = -10000, rmin = 10000, rmax = -10000;
        for (int x = 1; x <= 32; ++x)
          for (int y = 1; y <= 32; ++y) {
            int c = 0, r = 0;
            ASSERT_TRUE(toScreen(fit, project(x, y, zscale * WKRE(x, y), l), c, r));
            cmin = std::min(cmin, c), cmax = std::max(cmax, c);
            rmin = std::min(rmin, r), rmax = std::max(rmax, r);
          }
        const std::string at = "azimuth " + std::to_string(view.AZIM) + " elevation " + std::to_string(elev);
        // The extremes must reach the edges of the box, so a fit that is too small fails as well.
        // For screen 9 these are columns 187.5 to 612.5 and rows 48 to 280.
        EXPECT_NEAR(cmin, 400 - s.width / 2, 2) << at;
        EXPECT_NEAR(cmax, 400 + s.width / 2, 2) << at;
        EXPECT_NEAR(rmin, s.middleRow - s.height / 2, 2) << at;
        EXPECT_NEAR(rmax, s.middleRow + s.height / 2, 2) << at;
      }
}

// Nodes at the eye project to no point at all; they must neither spoil the
// fit of the others nor come out as screen coordinates.
TEST_F(Rendoff, NodesAtTheEyeTakeNoPart) {
  const View view = startView();
  setViewMatrices(view);
  const float l = eyeDistance(view);
  const NodeOrder order = nodeOrder(45, 2, 2);
  // ZS for node (1,1) that puts it exactly at U = L: U = 0.5 + 0.5 + sE ZS.
  const float zs = (l - (HORIZN.VIEWM(1, 1) + HORIZN.VIEWM(1, 2))) / HORIZN.VIEWM(1, 3);
  // With zs as the vertical scale, the 1.0 at (1,1) rises exactly to the eye, while the 0.5 of the
  // other nodes stays at half that height.
  testing::fillGrid(WKRE, 2, 2, [](int i, int j) { return i == 1 && j == 1 ? 1.0f : 0.5f; });
  const Projected p = project(1, 1, zs, l);
  // Had rounding left U a little off L, the point would be finite and the checks below would prove
  // nothing.
  ASSERT_FALSE(std::isfinite(p.PV) && std::isfinite(p.PW));
  const Fit fit = RENDOFF(WKRE, order, zs, l, 232, 425, 9);
  EXPECT_TRUE(std::isfinite(fit.SX) && std::isfinite(fit.SY));
  int c = 0, r = 0;
  EXPECT_FALSE(toScreen(fit, p, c, r));
  EXPECT_TRUE(toScreen(fit, project(2, 2, zs * 0.5f, l), c, r));
  // Being finite is not enough: a value this large does not fit an int column, so it must be
  // refused too.
  EXPECT_FALSE(toScreen(fit, Projected{1e30f, 0}, c, r));
}

class Spin : public testing::SurfaceTest {
 protected:
  void SetUp() override { PLOTB(9); }
};

// Azimuths wrap and elevations stop at limits: 45 - 90 = -45 becomes 315, 345 + 30 = 375 becomes
// 15, and 75 + 30 = 105 is held at 89.9. A step down to exactly 0 gives 0.00001, one past it gives
// 0, and a view that starts at 0 ends at 0.00001 even when only the azimuth turns.
TEST_F(Spin, StepsAndLimits) {
  struct Case {
    float azim, elev;
    const char* keys;
    float azimAfter, elevAfter;
  };
  // clang-format off
  const Case cases[] = {
      {45, 45, "R", 315, 45},        {45, 45, "r", 315, 45},        {345, 45, "B", 15, 45},
      {330, 45, "b", 0, 45},         {45, 45, "U", 45, 75},         {45, 75, "U", 45, 89.9f},
      {45, 89.9f, "D", 45, 74.9f},   {45, 15, "D", 45, 0.00001f},   {45, 14.9f, "d", 45, 0},
      {15, 0, "B", 45, 0.00001f},    {45, 45, "x?\r" "R", 315, 45},  // others ask again
  };
  // clang-format on
  for (const Case& c : cases) {
    const auto fresh = std::make_unique<Surface>();  // no direction typed before
    fresh->PLOTB(9);
    testing::KeyHost host(fresh->pc, c.keys);
    View v = viewAt(c.azim, c.elev);
    fresh->SPN(v, 9);
    // Shows that the rejected keys were read too, among them Enter, which has no direction to
    // repeat on a new Surface.
    EXPECT_TRUE(host.allKeysUsed()) << c.keys;
    EXPECT_FLOAT_EQ(v.AZIM, c.azimAfter) << c.azim << "/" << c.elev << " " << c.keys;
    EXPECT_FLOAT_EQ(v.ELEV, c.elevAfter) << c.azim << "/" << c.elev << " " << c.keys;
    const View expected = viewAt(c.azimAfter, c.elevAfter);
    EXPECT_FLOAT_EQ(v.VX, expected.VX);
    EXPECT_FLOAT_EQ(v.VY, expected.VY);
    EXPECT_FLOAT_EQ(v.VZ, expected.VZ);
  }
}

TEST_F(Spin, EnterRepeatsTheLastDirection) {
  testing::KeyHost host(pc, "U\r");
  View v = startView();
  SPN(v, 9);
  // Enter can only go by what the first call left behind. U took 45 to 75, and its repeat reaches
  // 105, held at 89.9; an ignored Enter would leave 75.
  SPN(v, 9);
  EXPECT_FLOAT_EQ(v.ELEV, 89.9f);
}

TEST_F(Spin, ThePromptSitsOnTheLastTwoRows) {
  pc.setMode(3);  // on the text screen the cells can be read back
  testing::KeyHost host(pc, "R");
  View v = startView();
  SPN(v, 2);
  auto row = [this](int r) {
    std::string s;
    for (int c = 0; c < 80; ++c) s += static_cast<char>(pc.cell(r, c).ch);
    return s;
  };
  const std::string top = "R = counterclockwise (90 deg)        U = up (30 deg)   ";
  const std::string bottom = "B = clockwise (30 deg)               D = down (15 deg) ";
  ASSERT_EQ(top.size(), 55u);
  ASSERT_EQ(bottom.size(), 55u);
  // Columns 15 to 78 blanked, the lines from column 18, the answer at 78.
  EXPECT_EQ(row(23).substr(15, 64), "   " + top + std::string(6, ' '));
  // 3 blanks, 55 characters and 5 blanks make 63, which puts the R at column 15 + 63 = 78.
  EXPECT_EQ(row(24).substr(15, 64), "   " + bottom + std::string(5, ' ') + "R");
  EXPECT_EQ(pc.cell(24, 78).attr, 1);
}

}  // namespace
}  // namespace bw
