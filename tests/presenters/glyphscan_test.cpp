#include "presenters/glyphscan.h"

#include <gtest/gtest.h>

#include <memory>

namespace bw::present {
namespace {

// The full block (219) and the low bar (22) are the cursor glyphs; every
// font has them, and they differ in every cell height.
TEST(GlyphScan, FindsCharactersDrawnIntoTheGraphicsScreen) {
  for (int mode : {16, 6}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    auto pc = std::make_unique<vpc::Machine>();
    pc->setMode(mode);
    pc->setCursor(10, 40);
    pc->writeCharAttr(219, 15, 1);
    pc->setCursor(24, 79);
    pc->writeCharAttr(22, 9, 1);
    CellTexts cells;
    GlyphScanner().scanCells(*pc, cells);
    const std::uint8_t colourA = mode == 6 ? 1 : 15, colourB = mode == 6 ? 1 : 9;
    EXPECT_EQ(cells[10 * 80 + 40].ch, 219);
    EXPECT_EQ(cells[10 * 80 + 40].colour, colourA);
    EXPECT_EQ(cells[24 * 80 + 79].ch, 22);
    EXPECT_EQ(cells[24 * 80 + 79].colour, colourB);
    int found = 0;
    for (const CellText& t : cells) found += t.ch != 0;
    EXPECT_EQ(found, 2);
  }
}

TEST(GlyphScan, LinesThroughACellAreNoCharacter) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  pc->setCursor(2, 2);
  pc->writeCharAttr(219, 14, 1);
  pc->writePixel(2 * 8 + 3, 2 * 14 + 5, 4);  // a second colour in the block
  pc->setCursor(3, 3);
  pc->writeCharAttr(22, 15, 1);
  pc->writePixel(3 * 8 + 1, 3 * 14 + 1, 15);  // a stray pixel of the same colour
  CellTexts cells;
  GlyphScanner().scanCells(*pc, cells);
  EXPECT_EQ(cells[2 * 80 + 2].ch, 0);
  EXPECT_EQ(cells[3 * 80 + 3].ch, 0);
}

TEST(GlyphScan, TextModeHasNothingToScan) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->writeCharAttr('A', 0x07, 1);
  CellTexts cells;
  GlyphScanner().scanCells(*pc, cells);
  for (const CellText& t : cells) EXPECT_EQ(t.ch, 0);
}

}  // namespace
}  // namespace bw::present
