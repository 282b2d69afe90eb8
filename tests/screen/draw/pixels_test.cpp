#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plot/plot.h"

namespace bw {
namespace {

using Points = std::vector<std::pair<int, int>>;

class Pixels : public ::testing::Test, public Plot {
 protected:
  void SetUp() override { PLOTB(9); }  // EGA 640 x 350, cleared

  // Every lit pixel, column by column, top to bottom.
  Points lit() const {
    Points p;
    for (int x = 0; x < pc.info().width; ++x)
      for (int y = 0; y < pc.info().height; ++y)
        if (pc.pixel(x, y) != 0) p.emplace_back(x, y);
    return p;
  }
};

TEST_F(Pixels, LinePointsFollowTheMajorAxis) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  const Case cases[] = {
      {3, 4, 3, 4, {{3, 4}}},                                          // one point
      {0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},                  // rows major
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},  // columns major
      {4, 1, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},          // backwards: rounds its own way
      {2, 2, 5, 5, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},                  // diagonal at every point
      {4, 1, 1, 4, {{1, 4}, {2, 3}, {3, 2}, {4, 1}}},
      {10, 7, 10, 3, {{10, 3}, {10, 4}, {10, 5}, {10, 6}, {10, 7}}},  // vertical, upwards
      {7, 9, 3, 9, {{3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}}},         // horizontal, leftwards
  };
  for (const Case& c : cases) {
    SetUp();
    LIN(c.x1, c.y1, c.x2, c.y2, 12);
    EXPECT_EQ(lit(), c.expected) << "LIN " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(Pixels, LineAndBoxUseTheirColour) {
  LIN(0, 0, 2, 0, 11);
  BOX(10, 10, 12, 12, 9);
  EXPECT_EQ(pc.pixel(1, 0), 11);
  EXPECT_EQ(pc.pixel(12, 11), 9);
}

TEST_F(Pixels, BoxOutlines) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  };
  const Case cases[] = {
      {1, 1, 3, 3, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}},
      {4, 6, 7, 6, {{4, 6}, {5, 6}, {6, 6}, {7, 6}}},                                  // one row: the top edge only
      {5, 2, 6, 5, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {6, 2}, {6, 3}, {6, 4}, {6, 5}}},  // filled bar
      {8, 8, 8, 8, {{8, 8}}},
  };
  for (const Case& c : cases) {
    SetUp();
    BOX(c.x1, c.y1, c.x2, c.y2, 14);
    EXPECT_EQ(lit(), c.expected) << "BOX " << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST_F(Pixels, PixelRequestsAndClipping) {
  struct Case {
    int x, y, colour;
    bool drawn;
  };
  // clang-format off
  const Case cases[] = {
      {639, 5, 3, true},           {640, 5, 3, false},         // right clip limit
      {5, 0, 3, true},             {5, -1, 3, false},          // top clip limit
      {5, 349, 3, true},           {5, 350, 3, false},         // below the last row
      {-1, 5, 3, false},           {-65536 + 5, 7, 3, false},  // left of the screen, also far left
      {5, 65536 + 9, 3, false},                                // far below: no wrap onto row 9
  };
  // clang-format on
  for (const Case& c : cases) {
    SetUp();
    PIX(c.x, c.y, c.colour);
    const Points expected = c.drawn ? Points{{c.x, c.y}} : Points{};
    EXPECT_EQ(lit(), expected) << "PIX " << c.x << "," << c.y;
  }
  SetUp();
  PIX(20, 30, -(3072 + 13));
  PIX(21, 30, 13);
  EXPECT_EQ(pc.pixel(20, 30), 13);
  EXPECT_EQ(pc.pixel(21, 30), 13);
}

TEST_F(Pixels, ClipLimitsComeFromThePlotState) {
  PLOTST.IXCLP = 100;
  PLOTST.IYCLP = 50;
  LIN(90, 40, 110, 60, 12);
  for (const auto& [x, y] : lit()) {
    EXPECT_LE(x, 100);
    EXPECT_GE(y, 50);
  }
  EXPECT_FALSE(lit().empty());
}

}  // namespace
}  // namespace bw
