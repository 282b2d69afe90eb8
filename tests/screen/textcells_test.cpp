/*
 * Calls the screen routines directly and reads the outcome back from the virtual PC: cells,
 * attributes, cursor, video mode, palette and pixels. A test places the cursor with moveTo, writes
 * from there, then compares whole rows as strings, in which trailing blanks do not count. Columns
 * and rows start at 0. Tests of graphics modes call SCRN before moving or writing, because a mode
 * switch starts from a cleared screen.
 */
#include "tests/screen/screen_fixture.h"

namespace bw {
namespace {

// For rows below the top one, the end row 0 lies above the start row, so CBLANK blanks nothing and
// just leaves the cursor at (col, row).
void moveTo(Screen& s, int col, int row) { s.CBLANK(col, row, 0, 0, 0); }

TEST_F(ScreenTest, SintrwChangesOnlyTheLow16Bits) {
  std::int32_t ax = 0x7ABC0F00, bx = 0x00010000, cx = 0, dx = 0;
  SINTRW(ax, bx, cx, dx, 0x10);
  // BIOS function 0x0F returns the column count in AH and the mode in AL: 80 and 3. The upper half
  // 0x7ABC must survive.
  EXPECT_EQ(ax, 0x7ABC0000 | (80 << 8) | 3);
  EXPECT_EQ(bx, 0x00010000);
  // Only the low byte of the interrupt number counts.
  std::int32_t ax2 = 0x0F00, b = 0, c = 0, d = 0;
  SINTRW(ax2, b, c, d, 0x1210);
  EXPECT_EQ(ax2 & 0xFF, 3);
}

TEST_F(ScreenTest, TextWritesUpToTheBar) {
  moveTo(*this, 5, 3);
  TEXT("abc|def", 14, 1);
  EXPECT_EQ(row(3), "     abc");
  // The background goes in the high four bits and the foreground in the low four: 16 * 1 + 14 =
  // 30.
  EXPECT_EQ(pc.cell(3, 5).attr, 16 * 1 + 14);
  EXPECT_EQ(pc.cursorCol(), 8);
  TEXT("|", 14, 0);
  EXPECT_EQ(pc.cursorCol(), 8);
}

TEST_F(ScreenTest, TextWithoutABarStopsAfter80) {
  moveTo(*this, 0, 0);
  TEXT(std::string(85, 'x'), 7, 0);
  // The last five of the 85 characters are dropped, not wrapped on to row 1.
  EXPECT_EQ(row(0), std::string(80, 'x'));
  EXPECT_EQ(row(1), "");
}

TEST_F(ScreenTest, OutchKeepsTheCursorGlyph) {
  CRSTYP('#');
  moveTo(*this, 10, 2);
  OUTCH('a', 7);
  EXPECT_EQ(row(2), std::string(10, ' ') + "a#");
  EXPECT_EQ(pc.cursorCol(), 11);
  OUTCH(8, 7);  // backspace: blanks at 11 and 10, glyph at 10
  EXPECT_EQ(row(2), std::string(10, ' ') + "#");
  EXPECT_EQ(pc.cursorCol(), 10);
  OUTCH(13, 7);  // carriage return wipes the glyph, the cursor stays
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(pc.cursorCol(), 10);
  OUTCH('#', 7);  // the glyph itself: written, cursor stays
  EXPECT_EQ(pc.cursorCol(), 10);
}

TEST_F(ScreenTest, CblankBlanksRowsOrOnlyMovesTheCursor) {
  moveTo(*this, 0, 23);
  TEXT(std::string(80, 'x') + "|", 7, 0);
  moveTo(*this, 0, 24);
  TEXT(std::string(80, 'y') + "|", 7, 0);
  CBLANK(15, 23, 78, 24, 0);
  // Columns 15 to 78 are 64 cells with both ends included, so column 79 keeps its letter.
  EXPECT_EQ(row(23), std::string(15, 'x') + std::string(64, ' ') + "x");
  EXPECT_EQ(row(24), std::string(15, 'y') + std::string(64, ' ') + "y");
  EXPECT_EQ(pc.cursorCol(), 15);
  EXPECT_EQ(pc.cursorRow(), 23);
  CBLANK(3, 5, 70, 0, 0);
  EXPECT_EQ(pc.cursorRow(), 5);
  EXPECT_EQ(pc.cursorCol(), 3);
  EXPECT_EQ(row(23).size(), 80u);
}

TEST_F(ScreenTest, ScrnSetsTheGlyphAndTheModes) {
  SCRN(2, 0, 0);
  EXPECT_EQ(TXTST.ICURCH, 22);
  EXPECT_EQ(pc.mode(), 6);
  SCRN(9, 0, 0);
  EXPECT_EQ(TXTST.ICURCH, 219);
  EXPECT_EQ(pc.mode(), 16);
  SCRN(0, 0, 0);  // back to the text mode captured at the first switch
  EXPECT_EQ(pc.mode(), 3);
  // Returning to text restores the mode but leaves the glyph set by SCRN(9).
  EXPECT_EQ(TXTST.ICURCH, 219);
}

TEST_F(ScreenTest, FirstScrnToTextClearsAndKeepsTheMode) {
  moveTo(*this, 0, 0);
  TEXT("old|", 7, 0);
  SCRN(0, 0, 0);
  EXPECT_EQ(pc.mode(), 3);
  EXPECT_EQ(row(0), "");
}

TEST_F(ScreenTest, EgaBackgroundIsBlackAfterTheSwitch) {
  // Function 0x10 with AL = 0 sets one palette register: BL = 0 picks it and BH = 4 is its colour.
  std::int32_t ax = 0x1000, bx = 0x0400, cx = 0, dx = 0;
  SCRN(9, 0, 0);
  SINTRW(ax, bx, cx, dx, 0x10);
  EXPECT_EQ(pc.palette0(), 4);
  SCRN(9, 0, 0);
  EXPECT_EQ(pc.palette0(), 0);
}

TEST_F(ScreenTest, CharactersInGraphicsModesAreDrawnAsPixels) {
  SCRN(9, 0, 0);
  moveTo(*this, 2, 1);
  TEXT("\xdb|", 12, 0);  // the full block fills its 8 x 14 cell
  // Cell (2, 1) covers x 16 to 23 and y 14 to 27.
  for (int y = 14; y < 28; ++y)
    for (int x = 16; x < 24; ++x) ASSERT_EQ(pc.pixel(x, y), 12) << x << "," << y;
  EXPECT_EQ(pc.pixel(15, 14), 0);
  SCRN(2, 0, 0);
  moveTo(*this, 0, 0);
  TEXT("\xdb|", 1, 0);
  EXPECT_EQ(pc.pixel(7, 7), 1);
  EXPECT_EQ(pc.pixel(7, 8), 0);
}

TEST_F(ScreenTest, AnsiEraseClearsAndHomes) {
  for (char c : std::string("hello\r\n\x1b[2Jx")) pc.dosCharOut(static_cast<std::uint8_t>(c));
  // The newline had moved the cursor to row 1, so the x on row 0 shows that the erase also homes
  // it.
  EXPECT_EQ(row(0), "x");
  EXPECT_EQ(row(1), "");
}

}  // namespace
}  // namespace bw
