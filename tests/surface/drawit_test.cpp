
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "presenters/png.h"
#include "surface/view.h"
#include "tests/support/session.h"
#include "tests/surface/fixture.h"
#include "tests/surface/grids.h"
#include "tests/surface/keyhost.h"

namespace bw {
namespace {

using testing::KeyHost;
using testing::Wait;

struct Adapter {
  int iscr;
  float width, height, relief;
  int lastSurfaceRow;  // above the two prompt rows
};
constexpr Adapter kEga{9, 425, 232, 0.8f, 321};
constexpr Adapter kCga{2, 400, 125, 1.0f, 183};

constexpr int kDrawitPromptCol = 67;  // where the cursor waits after the "R" prompt
constexpr int kSpinPromptCol = 78;

void drawOn(Surface& s, int nrow, int ncol, const Adapter& a, int& lincol) {
  s.DRAWIT(nrow, ncol, a.iscr, a.width, a.height, lincol, a.relief);
}
void drawOn(Surface& s, int nrow, int ncol, const Adapter& a) {
  int lincol = 0;
  drawOn(s, nrow, ncol, a, lincol);
}

class Drawit : public testing::SurfaceTest {
 protected:
  void draw(int nrow, int ncol, const Adapter& a, int& lincol) { drawOn(*this, nrow, ncol, a, lincol); }
  void draw(int nrow, int ncol, const Adapter& a) { drawOn(*this, nrow, ncol, a); }
};

int countAt(const std::vector<Wait>& waits, int col) {
  int n = 0;
  for (const Wait& w : waits) n += w.row == 24 && w.col == col;
  return n;
}

// The lit pixels of the surface box, by colour: right of the legends and
// above the prompt rows.
std::map<int, int> surfaceColours(const Wait& w, const Adapter& a) {
  std::map<int, int> n;
  for (int y = 0; y <= a.lastSurfaceRow; ++y)
    for (int x = 100; x < 640; ++x)
      if (const int c = w.at(x, y)) ++n[c];
  return n;
}

// The screen points of the nodes as the display computes them.
struct Projection {
  Fit fit;
  float zscale, l;
};
Projection projectionOf(Surface& s, int nrow, int ncol, const Adapter& a, float range) {
  const View view = startView();
  s.setViewMatrices(view);
  const float zscale = verticalScale(nrow, ncol, range, a.relief);
  const float l = eyeDistance(view);
  return {s.RENDOFF(s.WKRE, nodeOrder(45, nrow, ncol), zscale, l, a.height, a.width, a.iscr), zscale, l};
}
std::pair<int, int> screenOf(Surface& s, const Projection& p, int x, int y) {
  int c = 0, r = 0;
  EXPECT_TRUE(toScreen(p.fit, s.project(x, y, p.zscale * drawnValue(s.WKRE, x, y), p.l), c, r));
  return {c, r};
}

// The lit pixels of the surface box of a wait, as a set.
using Points = std::vector<std::pair<int, int>>;
Points surfacePixels(const Wait& w, const Adapter& a) {
  Points p;
  for (int x = 100; x < 640; ++x)
    for (int y = 0; y <= a.lastSurfaceRow; ++y)
      if (w.at(x, y)) p.emplace_back(x, y);
  return p;
}
Points linePixels(Surface& s, const std::vector<std::array<int, 4>>& lines) {
  s.PLOTB(9);
  for (const auto& l : lines) s.LIN(l[0], l[1], l[2], l[3], 14);
  Points p;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 350; ++y)
      if (s.pc.pixel(x, y)) p.emplace_back(x, y);
  return p;
}

TEST_F(Drawit, WithoutAnAdapterNothingIsDrawn) {
  testing::fillGrid(WKRE, 4, 4, [](int i, int j) { return i == j ? 0.0f : 1.0f; });
  const Wkgrid before = WKGRID;
  const auto generation = pc.generation();
  KeyHost host(pc, "");
  draw(4, 4, Adapter{4, 0, 0, 0, 0});
  EXPECT_EQ(pc.generation(), generation);
  EXPECT_TRUE(host.waits.empty());
  EXPECT_EQ(std::memcmp(&before, &WKGRID, sizeof before), 0);
}

TEST_F(Drawit, ReadsTheWorkspaceWithoutChangingItAndReturnsToText) {
  for (const Adapter& a : {kEga, kCga}) {
    const auto fresh = std::make_unique<Surface>();
    Surface& s = *fresh;
    testing::fillGrid(s.WKRE, 8, 8, [](int i, int j) { return (i + j) % 3 == 0 ? 0.0f : std::sin(0.7f * i) * j; });
    const Wkgrid before = s.WKGRID;
    KeyHost host(s.pc, "RRRUx", false);
    drawOn(s, 8, 8, a);
    EXPECT_TRUE(host.allKeysUsed());
    EXPECT_EQ(std::memcmp(&before, &s.WKGRID, sizeof before), 0) << "a zero was changed";
    EXPECT_FALSE(s.pc.graphics());
    EXPECT_EQ(s.pc.mode(), 3);
  }
}

TEST_F(Drawit, TwoByTwoGridDrawsTwoProfilesOfOneSegment) {
  // The far profile (first index 1) stands higher, so nothing is hidden.
  testing::fillGrid(WKRE, 2, 2, [](int i, int) { return i == 1 ? 4.0f : 1.0f; });
  KeyHost host(pc, "x");
  int lincol = 0;
  draw(2, 2, kEga, lincol);
  ASSERT_EQ(host.waits.size(), 1u);
  const Projection p = projectionOf(*this, 2, 2, kEga, 3.0f);
  const auto [a1, b1] = screenOf(*this, p, 2, 1);
  const auto [a2, b2] = screenOf(*this, p, 2, 2);
  const auto [a3, b3] = screenOf(*this, p, 1, 1);
  const auto [a4, b4] = screenOf(*this, p, 1, 2);
  EXPECT_EQ(surfacePixels(host.waits[0], kEga), linePixels(*this, {{a1, b1, a2, b2}, {a3, b3, a4, b4}}));
  // The near profile lies in the lowest band, the far one in the top band.
  const auto colours = surfaceColours(host.waits[0], kEga);
  EXPECT_GT(colours.count(9), 0u);
  EXPECT_GT(colours.count(14), 0u);
  EXPECT_EQ(lincol, 14);  // the colour of the last segment
}

TEST_F(Drawit, ARidgeHidesWhatLiesBelowItBehindIt) {
  // The nearest profile (first index 6) is a high wall.
  testing::fillGrid(WKRE, 6, 6, [](int i, int) { return i == 6 ? 100.0f : 1.0f; });
  KeyHost host(pc, "x");
  draw(6, 6, kEga);
  const Projection p = projectionOf(*this, 6, 6, kEga, 99.0f);
  std::vector<std::array<int, 4>> wall;
  for (int y = 1; y < 6; ++y) {
    const auto [c0, r0] = screenOf(*this, p, 6, y);
    const auto [c1, r1] = screenOf(*this, p, 6, y + 1);
    wall.push_back({c0, r0, c1, r1});
  }
  std::map<int, int> wallBottom;
  for (const auto& [x, y] : linePixels(*this, wall)) wallBottom[x] = std::max(wallBottom[x], y);
  // The end column of a profile is left for a next segment, which the last
  // node has not: the horizon does not cover it.
  wallBottom.erase(std::prev(wallBottom.end()));
  // Without the horizon, the profile right behind the wall would show below it.
  int below = 0;
  for (int y = 1; y <= 6; ++y) {
    const auto [c, r] = screenOf(*this, p, 5, y);
    below += wallBottom.count(c) && r > wallBottom[c] + 1;
  }
  ASSERT_GT(below, 0);
  int lit = 0;
  for (const auto& [x, y] : surfacePixels(host.waits.at(0), kEga)) {
    ++lit;
    if (wallBottom.count(x)) {
      EXPECT_LE(y, wallBottom[x] + 1) << "column " << x;
    }
  }
  EXPECT_GT(lit, 0);
}

// A flat grid is all light blue on EGA. Zeros are drawn as 0.0001, colour
// included: on a grid of zeros that is above both band thresholds (0), so
// the whole surface is yellow.
TEST_F(Drawit, AFlatGridIsOneBandColourOnEga) {
  struct Case {
    int n;
    float value;
    int colour;
  };
  for (const Case& c : {Case{16, 2.5f, 9}, Case{8, 0.0f, 14}}) {
    SCOPED_TRACE(c.value);
    testing::fillGrid(WKRE, c.n, c.n, [&](int, int) { return c.value; });
    KeyHost host(pc, "x");
    draw(c.n, c.n, kEga);
    const auto colours = surfaceColours(host.waits.at(0), kEga);
    ASSERT_EQ(colours.size(), 1u);
    EXPECT_EQ(colours.begin()->first, c.colour);
  }
}

TEST_F(Drawit, OnCgaTheSurfaceIsInColourOne) {
  testing::ringGrid(WKRE);
  KeyHost host(pc, "x");
  draw(32, 32, kCga);
  EXPECT_EQ(pc.mode(), 3);
  const auto colours = surfaceColours(host.waits.at(0), kCga);
  ASSERT_EQ(colours.size(), 1u);
  EXPECT_GT(colours.at(1), 1000);
}

TEST_F(Drawit, EnterRepeatsTheLastAnswerAtTheRotatePrompt) {
  testing::ringGrid(WKRE);
  {
    KeyHost host(pc, "\r");  // nothing typed yet: leaves the display
    draw(32, 32, kEga);
    EXPECT_EQ(countAt(host.waits, kDrawitPromptCol), 1);
    EXPECT_TRUE(host.allKeysUsed());
  }
  {
    KeyHost host(pc, "rB\rBq");  // r, a turn, Enter turns again, a turn, q leaves
    draw(32, 32, kEga);
    EXPECT_EQ(countAt(host.waits, kDrawitPromptCol), 3);
    EXPECT_EQ(countAt(host.waits, kSpinPromptCol), 2);
    EXPECT_TRUE(host.allKeysUsed());
  }
  {
    KeyHost host(pc, "\r");  // the last answer was q: leaves again
    draw(32, 32, kEga);
    EXPECT_EQ(countAt(host.waits, kDrawitPromptCol), 1);
  }
}

TEST_F(Drawit, EveryDisplayStartsFromTheSameView) {
  testing::ringGrid(WKRE);
  KeyHost first(pc, "RBRUx");
  draw(32, 32, kEga);
  ASSERT_EQ(first.waits.size(), 5u);
  EXPECT_NE(first.waits[0].pixels, first.waits[2].pixels);  // turned
  KeyHost second(pc, "x");
  draw(32, 32, kEga);
  EXPECT_EQ(first.waits[0].pixels, second.waits.at(0).pixels);
}

// Values of every kind, seen from every direction the prompt can turn to:
// each drawing ends, and nothing is touched outside the screen.
TEST_F(Drawit, AnyGridDrawsFromEveryView) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Grid {
    const char* what;
    std::function<float(int, int)> value;
  };
  const Grid grids[] = {
      {"huge alternating", [](int i, int j) { return (i + j) % 2 ? 1e30f : -1e30f; }},
      {"largest constant", [](int, int) { return std::numeric_limits<float>::max(); }},
      {"tiny alternating", [](int i, int j) { return (i + j) % 2 ? 1e-30f : -1e-30f; }},
      {"below the normal reals", [](int i, int j) { return (i * j) % 3 ? 1e-40f : 0.0f; }},
      {"zero", [](int, int) { return 0.0f; }},
      {"constant", [](int, int) { return -123456.0f; }},
      {"alternating", [](int i, int j) { return (i + j) % 2 ? 1.0f : -1.0f; }},
      {"far above its range", [](int i, int j) { return 50000.0f + std::sin(0.3f * i + 0.2f * j); }},
      {"reaching the eye", [](int i, int j) { return 9.0f + static_cast<float>(i + j) / 128.0f; }},
      {"spike", [](int i, int j) { return i == 20 && j == 40 ? 1e20f : 0.0f; }},
      {"not numbers", [=](int i, int j) { return i == j ? nan : (i == 3 ? inf : (j == 5 ? -inf : 1.0f)); }},
  };
  // A turn after every drawing: all azimuths, down to edge-on, all azimuths
  // again, up to nearly overhead, all azimuths once more.
  std::string keys;
  for (const char* turns : {"BBBBBBBBBBBB", "DDDDDDD", "BBBBBBBBBBBB", "UUUU", "RRRRBBBBBBBBBBBB"})
    for (const char* t = turns; *t; ++t) keys += std::string("R") + *t;
  keys += "x";
  for (const Adapter& a : {kEga, kCga})
    for (const Grid& g : grids) {
      const auto fresh = std::make_unique<Surface>();
      Surface& s = *fresh;
      testing::fillGrid(s.WKRE, 64, 64, g.value);
      std::fill(std::begin(s.HORIZN.AZIMM.v), std::end(s.HORIZN.AZIMM.v), 0.0f);
      KeyHost host(s.pc, keys, false);
      int lincol = 0;
      drawOn(s, 64, 64, a, lincol);
      EXPECT_TRUE(host.allKeysUsed()) << g.what;
      EXPECT_EQ(countAt(host.waits, kDrawitPromptCol), static_cast<int>(keys.size() / 2) + 1) << g.what;
      EXPECT_TRUE(lincol == 9 || lincol == 12 || lincol == 14 || lincol == 1) << g.what;
    }
}

// Pictures a person has looked at, compared pixel for pixel. Run with
// BRACKWEN_UPDATE_GOLDEN=1 to write them afresh.
void expectGolden(const Wait& w, const std::string& name) {
  const std::string path = std::string(BRACKWEN_SOURCE_DIR) + "/tests/surface/golden/" + name + ".png";
  if (std::getenv("BRACKWEN_UPDATE_GOLDEN")) {
    ASSERT_TRUE(present::writePng(path, w.picture)) << path;
    return;
  }
  present::Frame golden;
  ASSERT_TRUE(present::readPng(path, golden)) << "missing " << path << " (BRACKWEN_UPDATE_GOLDEN=1 makes it)";
  ASSERT_EQ(golden.width, w.picture.width);
  ASSERT_EQ(golden.height, w.picture.height);
  std::size_t differ = 0;
  for (std::size_t k = 0; k < golden.rgb.size(); ++k) differ += golden.rgb[k] != w.picture.rgb[k];
  if (differ != 0) {
    const std::string actual = std::string(BRACKWEN_BINARY_DIR) + "/" + name + "-actual.png";
    present::writePng(actual, w.picture);
    ADD_FAILURE() << differ << " pixels differ from " << path << "; this drawing is in " << actual;
  }
}

TEST_F(Drawit, GoldenPictures) {
  struct Case {
    const char* name;
    Adapter adapter;
    bool flat;
    const char* keys;
    std::size_t wait;  // which wait shows the picture
  };
  const Case cases[] = {
      {"ega-45-45", kEga, false, "x", 0},
      {"cga-45-45", kCga, false, "x", 0},
      {"ega-turned", kEga, false, "RRx", 2},  // one R turn: azimuth 315
      {"ega-flat", kEga, true, "x", 0},
  };
  for (const Case& c : cases) {
    const auto fresh = std::make_unique<Surface>();
    Surface& s = *fresh;
    if (c.flat)
      testing::fillGrid(s.WKRE, 16, 16, [](int, int) { return 3.0f; });
    else
      testing::ringGrid(s.WKRE);
    KeyHost host(s.pc, c.keys);
    drawOn(s, c.flat ? 16 : 32, c.flat ? 16 : 32, c.adapter);
    ASSERT_GT(host.waits.size(), c.wait) << c.name;
    expectGolden(host.waits[c.wait], c.name);
  }
}

TEST(DrawitSession, TheMenuShowsEveryDrawingAsASnapshot) {
  testing::TempDir dir;
  // T, the EGA answer, leave the drawing, then the power spectrum, leave, X.
  const testing::Session s = testing::runSession("T1xPxX", {dir.path()});
  EXPECT_EQ(s.status, 0) << s.errors;
  EXPECT_EQ(s.snapshots, 2);
  EXPECT_NE(s.transcript.find("[graphics mode 16: 640x350, 16 colours]"), std::string::npos);
}

}  // namespace
}  // namespace bw
