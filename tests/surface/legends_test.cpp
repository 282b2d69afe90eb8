
#include <gtest/gtest.h>

#include <string>
#include "tests/surface/fixture.h"

namespace bw {
namespace {

std::uint8_t px(Surface& s, int x, int y) { return s.pc.pixel(x, y); }

// Text of a row of cells, for legends drawn while the screen shows text.
std::string cells(Surface& surface, int row, int from, int n) {
  std::string s;
  for (int c = from; c < from + n; ++c) s += static_cast<char>(surface.pc.cell(row, c).ch);
  return s;
}

class Legends : public testing::SurfaceTest {
 protected:
  // The cell size of the mode, but a text screen, so that labels can be read.
  void textScreenWithCellsOf(int iscr) {
    PLOTB(iscr);
    pc.setMode(3);
  }
};

TEST_F(Legends, ConvptFindsTheCellOfAPixel) {
  struct Case {
    int iscr, x, y, col, row;
  };
  const Case cases[] = {
      {9, 18, 254, 2, 18}, {9, 18, 281, 2, 20}, {9, 18, 309, 2, 22}, {9, 18, 345, 2, 24},
      {9, 7, 13, 0, 0},    {9, 8, 14, 1, 1},    {2, 45, 59, 5, 7},   {2, 639, 199, 79, 24},
  };
  for (const Case& c : cases) {
    PLOTB(c.iscr);
    int col = -1, row = -1;
    CONVPT(c.x, c.y, col, row);
    EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
}

struct Axis {
  int x1, y1, x2, y2, colour;
};

// Every pixel of each axis line shows in the axis colour, except where the
// cell of a label or title was written over it or another axis starts.
void expectAxes(Surface& s, float azim, int iscr, std::initializer_list<Axis> axes) {
  // Which cells the text takes, read back from a text screen.
  s.PLOTB(iscr);
  s.pc.setMode(3);
  s.DRWCRD(azim, 1, 0, 0.67f, 0.33f, iscr);
  bool written[25][80];
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) written[r][c] = s.pc.cell(r, c).attr != 0x07;
  const int cellHeight = iscr == 9 ? 14 : 8;
  s.PLOTB(iscr);
  s.DRWCRD(azim, 1, 0, 0.67f, 0.33f, iscr);
  const vpc::Machine pictured = s.pc;
  for (const Axis& a : axes) {
    s.PLOTB(iscr);
    s.LIN(a.x1, a.y1, a.x2, a.y2, 15);
    int shown = 0;
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 200; ++y) {
        if (s.pc.pixel(x, y) == 0 || written[y / cellHeight][x / 8] || (x == a.x1 && y == a.y1)) continue;
        EXPECT_EQ(pictured.pixel(x, y), a.colour)
            << "azimuth " << azim << " axis to " << a.x2 << "," << a.y2 << " at " << x << "," << y;
        ++shown;
      }
    EXPECT_GT(shown, 0);
  }
}

TEST_F(Legends, DiagramAxesOnEga) {
  expectAxes(*this, 45, 9,
             {{40, 55, 7, 70, 11},
              {40, 55, 75, 55, 10},
              {40, 55, 40, 25, 13},  // Proper:
              {45, 160, 21, 184, 11},
              {45, 160, 69, 184, 10},
              {45, 160, 45, 126, 13}});                                        // View:
  expectAxes(*this, 0, 9, {{45, 160, 45, 194, 11}, {45, 160, 80, 160, 10}});   // x down, y right
  expectAxes(*this, 90, 9, {{45, 160, 11, 160, 11}, {45, 160, 45, 194, 10}});  // x left, y down
  // The ends that no label covers, and nothing beyond them.
  PLOTB(9);
  DRWCRD(45, 1, 0, 0.67f, 0.33f, 9);
  EXPECT_EQ(px(*this, 69, 184), 10);
  EXPECT_EQ(px(*this, 70, 185), 0);
  EXPECT_EQ(px(*this, 45, 126), 13);
  EXPECT_EQ(px(*this, 75, 55), 10);
  EXPECT_EQ(px(*this, 76, 55), 0);
}

TEST_F(Legends, DiagramAxesOnCgaHaveHalvedRows) {
  expectAxes(*this, 45, 2,
             {{40, 27, 7, 35, 1},
              {40, 27, 75, 27, 1},
              {40, 27, 40, 12, 1},  // Proper: origin (40, 27)
              {45, 80, 21, 92, 1},
              {45, 80, 69, 92, 1},
              {45, 80, 45, 63, 1}});  // View: origin (45, 80)
}

TEST_F(Legends, EgaColourScale) {
  PLOTB(9);
  DRWCRD(45, 3, 0, 2, 1, 9);
  struct Point {
    int x, y, colour;
  };
  const Point points[] = {{5, 252, 14}, {6, 281, 14}, {6, 282, 12}, {5, 313, 12}, {5, 314, 9}, {6, 348, 9}};
  for (const Point& p : points) EXPECT_EQ(px(*this, p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_EQ(px(*this, 7, 300), 0);  // two columns wide
}

TEST_F(Legends, EgaLabelsAndValues) {
  textScreenWithCellsOf(9);
  DRWCRD(45, 12.5f, -1.25f, 8.0f, 3.5f, 9);
  EXPECT_EQ(cells(*this, 0, 0, 10), "  Proper: ");
  EXPECT_EQ(cells(*this, 1, 5, 1), "z");
  EXPECT_EQ(cells(*this, 3, 10, 1), "y");
  EXPECT_EQ(cells(*this, 4, 6, 4), "Rows");
  EXPECT_EQ(cells(*this, 5, 0, 1), "x");
  EXPECT_EQ(cells(*this, 7, 3, 5), "View:");
  EXPECT_EQ(cells(*this, 13, 1, 2), " x");  // beyond the x axis end, down left
  EXPECT_EQ(cells(*this, 13, 9, 1), "y");
  EXPECT_EQ(cells(*this, 8, 5, 2), " z");
  EXPECT_EQ(cells(*this, 16, 0, 8), "Z-scale:");
  EXPECT_EQ(cells(*this, 18, 2, 6), "12.500");
  EXPECT_EQ(cells(*this, 20, 2, 5), "8.000");
  EXPECT_EQ(cells(*this, 22, 2, 5), "3.500");
  EXPECT_EQ(cells(*this, 24, 2, 6), "-1.250");
  EXPECT_EQ(pc.cell(18, 2).attr, 14);
  EXPECT_EQ(pc.cell(20, 2).attr, 12);
  EXPECT_EQ(pc.cell(24, 2).attr, 9);
  EXPECT_EQ(pc.cell(4, 6).attr, 10);
}

TEST_F(Legends, CgaFiguresAndTheCoveredZLabel) {
  textScreenWithCellsOf(2);
  DRWCRD(45, 2.5f, 2.5f, 2.5f, 2.5f, 2);
  EXPECT_EQ(cells(*this, 18, 0, 16), " Max Z = 2.500  ");
  EXPECT_EQ(cells(*this, 20, 0, 16), " Min Z = 2.500  ");
  EXPECT_EQ(cells(*this, 22, 0, 16), " Range = 0.000  ");
  EXPECT_EQ(cells(*this, 7, 3, 5), "View:");  // written over the z label
  EXPECT_EQ(cells(*this, 16, 0, 8), "        ");
  for (int c = 0; c < 14; ++c) EXPECT_EQ(pc.cell(18, c).attr & 0x0F, c == 0 ? 7 : 1);
}

}  // namespace
}  // namespace bw
