
/*
 * Tests hidden-line removal against a horizon, HORIZN.IYTOP, which holds one row for each screen
 * column from 1 to 640. Rows count downwards, so a higher horizon is a smaller number. drawVisible
 * shows the parts of a segment on or above the horizon, and MASK raises the horizon along a
 * segment. Expected pictures are drawn with LIN and compared as lists of lit pixels, so its
 * rounding is the same on both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>
#include "tests/surface/fixture.h"

namespace bw {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Pixels are gathered in a fixed order, column by column, so two lists are equal exactly when the
// same pixels are lit.
Points lit(Surface& s) {
  Points p;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 350; ++y)
      if (s.pc.pixel(x, y) != 0) p.emplace_back(x, y);
  return p;
}

// The pixels of the given lines alone, on a cleared screen.
Points linesOf(Surface& s, const std::vector<std::array<int, 4>>& lines) {
  // Clearing before keeps older pixels out of the result; clearing after leaves an empty screen
  // for the drawing under test.
  s.PLOTB(9);
  for (const auto& l : lines) s.LIN(l[0], l[1], l[2], l[3], 14);
  Points p = lit(s);
  s.PLOTB(9);
  return p;
}

// Column c is stored at index c - 1.
void setTop(Surface& s, int from, int to, int row) {
  for (int c = from; c <= to; ++c) s.HORIZN.IYTOP[c - 1] = row;
}

class Horizon : public testing::SurfaceTest {
 protected:
  void SetUp() override {
    PLOTB(9);
    // 349 is the bottom row of the 350, so at first nothing on the screen is hidden.
    resetHorizon(349);
  }
};

// A horizon at row 100 over columns 1 to 640, with a dip to row 120 at
// columns 14 to 16 and another at 18 to 19.
void flatHorizonWithDips(Surface& s) {
  // The flat row comes first, since the dips overwrite parts of it.
  setTop(s, 1, 640, 100);
  setTop(s, 14, 16, 120);
  setTop(s, 18, 19, 120);
}

TEST_F(Horizon, VisiblePartOfASegment) {
  struct Case {
    const char* what;
    std::array<int, 4> segment;  // IXP, IYP, IX, IY
    std::vector<std::array<int, 4>> drawn;
  };
  // In the first B case the segment falls two rows per column, so it meets row 100 at column 35
  // and stops there. In the first D case row 110 shows only inside a dip: it comes out at column
  // 14, and the drawn line ends at (17, 100), on the horizon after the dip. The second dip, at 18
  // to 19, is not drawn.
  const Case cases[] = {
      {"A: both ends above", {10, 90, 20, 80}, {{10, 90, 20, 80}}},
      {"A: both ends on the horizon", {30, 100, 40, 100}, {{30, 100, 40, 100}}},
      {"A: within one column", {25, 60, 25, 95}, {{25, 60, 25, 95}}},
      {"A: leftwards", {40, 95, 30, 60}, {{40, 95, 30, 60}}},
      {"B: down to where it goes under", {30, 90, 40, 110}, {{30, 90, 35, 100}}},
      {"C: up from where it comes out", {30, 110, 40, 90}, {{35, 100, 40, 90}}},
      {"D: the first stretch above only", {10, 110, 22, 110}, {{14, 110, 17, 100}}},
      {"D: never above", {30, 110, 40, 120}, {}},
      {"B: leftwards", {40, 90, 30, 110}, {}},
      {"C: leftwards", {40, 110, 30, 90}, {}},
      {"D: leftwards", {22, 110, 10, 110}, {}},
      {"B: within one column", {30, 90, 30, 110}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    flatHorizonWithDips(*this);
    // This must come before drawVisible, because linesOf clears the screen. It leaves the horizon
    // as it was set.
    const Points expected = linesOf(*this, c.drawn);
    drawVisible(c.segment[0], c.segment[1], c.segment[2], c.segment[3], 14);
    EXPECT_EQ(lit(*this), expected) << c.what;
  }
}

TEST_F(Horizon, ColumnsWithoutAHorizonCountAsHidden) {
  struct Case {
    const char* what;
    std::array<int, 4> segment;
    std::vector<std::array<int, 4>> drawn;
  };
  const Case cases[] = {
      {"from left of the screen: from column 1 on", {-5, 50, 5, 50}, {{1, 50, 5, 50}}},
      {"off the right edge: up to column 641", {635, 50, 645, 50}, {{635, 50, 641, 50}}},
      {"wholly left of the screen", {-40, 50, -10, 40}, {}},
      {"wholly right of it", {700, 50, 720, 40}, {}},
  };
  for (const Case& c : cases) {
    SetUp();
    const Points expected = linesOf(*this, c.drawn);
    drawVisible(c.segment[0], c.segment[1], c.segment[2], c.segment[3], 14);
    EXPECT_EQ(lit(*this), expected) << c.what;
  }
}

TEST_F(Horizon, MaskRaisesTheHorizonUpToTheColumnBeforeTheEnd) {
  // The end point is passed before the start: from (10, 100) to (20, 80), so s = (80 - 100) / (20
  // - 10) = -2.
  MASK(20, 80, 10, 100);  // s = -2
  for (int c = 10; c < 20; ++c) EXPECT_EQ(HORIZN.IYTOP[c - 1], 100 - 2 * (c - 10)) << c;
  EXPECT_EQ(HORIZN.IYTOP[20 - 1], 349);
  EXPECT_EQ(HORIZN.IYTOP[9 - 1], 349);
  // Only ever raised.
  MASK(20, 200, 10, 200);
  // Row 200 lies below the horizon, so column 12 keeps 100 - 2 * 2 = 96.
  EXPECT_EQ(HORIZN.IYTOP[12 - 1], 96);
  // Interpolated rows truncate towards zero: s = 1/3.
  MASK(33, 11, 30, 10);
  EXPECT_EQ(HORIZN.IYTOP[30 - 1], 10);
  // Columns 31 and 32 come to 10.33 and 10.67, and both are stored as 10.
  EXPECT_EQ(HORIZN.IYTOP[31 - 1], 10);
  EXPECT_EQ(HORIZN.IYTOP[32 - 1], 10);
}

TEST_F(Horizon, MaskLeavesEverythingOutsideItsColumnsAlone) {
  // AZIMM shares the block with IYTOP; filling it with a known value lets the last check notice a
  // write that strays into it.
  std::fill(std::begin(HORIZN.AZIMM.v), std::end(HORIZN.AZIMM.v), 7.0f);
  const Horizn before = HORIZN;
  MASK(30, 5, 40, 5);    // leftwards
  MASK(50, 5, 50, 9);    // one column
  MASK(-10, 5, -30, 5);  // left of the screen
  MASK(900, 5, 700, 5);  // right of it
  EXPECT_TRUE(std::equal(std::begin(HORIZN.IYTOP), std::end(HORIZN.IYTOP), std::begin(before.IYTOP)));
  // The segment runs from column -20 to 660, so it has to be clipped to 1 to 640 before it is
  // stored.
  MASK(660, 5, -20, 5);  // across the whole screen and beyond both edges
  for (int c = 1; c <= 640; ++c) EXPECT_EQ(HORIZN.IYTOP[c - 1], 5);
  EXPECT_TRUE(std::equal(std::begin(HORIZN.AZIMM.v), std::end(HORIZN.AZIMM.v), std::begin(before.AZIMM.v)));
}

}  // namespace
}  // namespace bw
