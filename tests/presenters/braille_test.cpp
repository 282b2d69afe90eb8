#include "presenters/braille.h"

#include <gtest/gtest.h>

#include <memory>

namespace bw::present {
namespace {

TEST(Braille, PictureFitsTheTerminalAtFourToThree) {
  struct Case {
    int cols, rows, wantCols, wantRows;
  };
  const Case cases[] = {
      {170, 50, 133, 50},                       // limited by the height
      {300, 60, 160, 60}, {100, 100, 100, 37},  // limited by the width
      {80, 24, 80, 24},                         // widened to give every screen column a cell
      {60, 20, 60, 20},                         // but never past the terminal
      {0, 24, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    const CellArea a = fitPicture(c.cols, c.rows);
    EXPECT_EQ(a.cols, c.wantCols);
    EXPECT_EQ(a.rows, c.wantRows);
  }
}

// CGA mode 6 (640 x 200) into 320 x 50 cells: one pixel per dot, so each
// pixel of a 2 x 4 block raises its own dot.
TEST(Braille, EachPixelOfACellRaisesItsOwnDot) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(6);
  struct Case {
    int dx, dy;
    std::uint8_t bit;
  };
  const Case cases[] = {{0, 0, 0x01}, {0, 1, 0x02}, {0, 2, 0x04}, {0, 3, 0x40},
                        {1, 0, 0x08}, {1, 1, 0x10}, {1, 2, 0x20}, {1, 3, 0x80}};
  std::vector<BrailleCell> cells;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    pc->setMode(6);
    pc->writePixel(2 * 7 + c.dx, 4 * 9 + c.dy, 1);
    downsampleBraille(*pc, {320, 50}, cells);
    EXPECT_EQ(cells[9 * 320 + 7].dots, c.bit);
    EXPECT_EQ(cells[9 * 320 + 7].colour, 1);
    int raised = 0;
    for (const BrailleCell& b : cells) raised += b.dots != 0;
    EXPECT_EQ(raised, 1);
  }
}

// Shrunk about five times, a line one pixel thin still shows in every cell
// it crosses.
TEST(Braille, ThinLinesSurviveShrinking) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  for (int y = 0; y < 350; ++y) pc->writePixel(301, y, 14);
  for (int x = 0; x < 640; ++x) pc->writePixel(x, 177, 2);
  std::vector<BrailleCell> cells;
  const CellArea area{64, 25};  // 128 x 100 dots for 640 x 350 pixels
  downsampleBraille(*pc, area, cells);
  const int lineCol = 301 * 128 / 640 / 2;
  const int lineRow = 177 * 100 / 350 / 4;
  for (int r = 0; r < area.rows; ++r) EXPECT_NE(cells[r * area.cols + lineCol].dots, 0) << "row " << r;
  for (int c = 0; c < area.cols; ++c) EXPECT_NE(cells[lineRow * area.cols + c].dots, 0) << "col " << c;
  EXPECT_EQ(cells[3 * area.cols + lineCol].colour, 14);
  EXPECT_EQ(cells[lineRow * area.cols + 3].colour, 2);
  EXPECT_EQ(cells[0].dots, 0);
}

TEST(Braille, CellTakesTheColourOfMostOfItsLitPixels) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  // Cell (0, 0) of 320 x 87 cells covers 2 x 4 pixels at most.
  pc->writePixel(0, 0, 5);
  pc->writePixel(1, 0, 3);
  pc->writePixel(0, 1, 3);
  std::vector<BrailleCell> cells;
  downsampleBraille(*pc, {320, 87}, cells);
  EXPECT_EQ(cells[0].colour, 3);
}

TEST(Braille, TextModeGivesEmptyCells) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->writeCharAttr(219, 0x0F, 80);
  std::vector<BrailleCell> cells;
  downsampleBraille(*pc, {80, 25}, cells);
  ASSERT_EQ(cells.size(), 80u * 25u);
  for (const BrailleCell& b : cells) EXPECT_EQ(b.dots, 0);
}

}  // namespace
}  // namespace bw::present
