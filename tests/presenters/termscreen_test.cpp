#include "presenters/termscreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <utility>

#include "presenters/frame.h"

namespace bw::present {
namespace {

// Counts matches that do not overlap. The search string must not be empty, since the step to the
// next match is its length.
int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

TEST(TermScreen, TextModeIsDrawnCellForCellCentred) {
  auto pc = std::make_unique<vpc::Machine>();
  // The machine takes row before column, while the grid below is read column first.
  pc->setCursor(2, 8);
  pc->writeCharAttr('H', 0x1E, 1);  // yellow on blue
  pc->setCursor(24, 79);
  pc->writeCharAttr(0xDA, 0x07, 1);  // a box corner
  TermScreen s;
  // (170 - 80) / 2 = 45 and (50 - 25) / 2 = 12, rounded down.
  s.resize(170, 50);  // the screen's corner at (45, 12)
  s.compose(*pc);
  EXPECT_EQ(s.at(45 + 8, 12 + 2).ch, U'H');
  EXPECT_EQ(s.at(45 + 8, 12 + 2).fg, kEgaPalette[14]);
  EXPECT_EQ(s.at(45 + 8, 12 + 2).bg, kEgaPalette[1]);
  EXPECT_EQ(s.at(45 + 79, 12 + 24).ch, U'\u250C');
  // Without centring, the H would stand here.
  EXPECT_EQ(s.at(8, 2).ch, U' ');
  EXPECT_EQ(s.at(150, 45).bg, 0x000000u);
  int col = 0, row = 0;
  // Writing a character leaves the cursor in place, so it is still on the corner written last.
  ASSERT_TRUE(s.cursorCell(*pc, col, row));
  EXPECT_EQ(col, 45 + 79);
  EXPECT_EQ(row, 12 + 24);
}

// A terminal too small for the text screen says what it needs, and shows
// the screen once it has grown.
TEST(TermScreen, TooSmallATerminalSaysTheSizeNeeded) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->writeCharAttr('M', 0x07, 1);
  TermScreen s;
  for (const auto& [cols, rows] : {std::pair{60, 20}, std::pair{79, 25}, std::pair{80, 23}}) {
    s.resize(cols, rows);
    s.compose(*pc);
    std::string all;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) all += static_cast<char>(s.at(c, r).ch);
    EXPECT_NE(all.find("at least 80 x 24"), std::string::npos) << cols << "x" << rows;
    EXPECT_NE(all.find("this one is " + std::to_string(cols) + " x " + std::to_string(rows)), std::string::npos);
    int col = 0, row = 0;
    EXPECT_FALSE(s.cursorCell(*pc, col, row));
  }
  s.resize(80, 25);
  s.compose(*pc);
  EXPECT_EQ(s.at(0, 0).ch, U'M');
}

// A terminal one row short shows 24 of the 25 rows: it leaves out a blank
// first or last row, and when both hold text (or the cursor) it leaves out
// the one away from the cursor and marks that side with an arrow.
TEST(TermScreen, OneRowShortLeavesOutABlankRowOrMarksTheHiddenOne) {
  struct Case {
    const char* what;
    bool firstText, lastText;
    int cursorRow;
    int cols;
    char firstShown;       // the letter of the text row shown in the terminal's first row
    char32_t mark;         // the arrow shown, or 0
    int markCol, markRow;  // where
  };
  // clang-format off
  const Case cases[] = {
      {"both blank",               false, false, 12, 80, 'A', 0,         0,  0},
      {"last blank",               true,  false, 12, 80, 'A', 0,         0,  0},
      {"cursor on the blank last", true,  false, 24, 80, 'B', U'\u25B2', 79, 0},
      {"first blank",              false, true,  12, 80, 'B', 0,         0,  0},
      {"both text, cursor below",  true,  true,  24, 80, 'B', U'\u25B2', 79, 0},
      {"both text, cursor on top", true,  true,  0,  80, 'A', U'\u25BC', 79, 23},
      {"both text, wider",         true,  true,  24, 90, 'B', U'\u25B2', 85, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pc = std::make_unique<vpc::Machine>();
    for (int row = 0; row < vpc::kTextRows; ++row) {
      pc->setCursor(row, 0);
      pc->writeCharAttr(static_cast<std::uint8_t>('A' + row), 0x07, 1);
    }
    pc->setCursor(0, 0);
    if (!c.firstText) pc->writeCharAttr(' ', 0x07, 1);
    pc->setCursor(24, 0);
    if (!c.lastText) pc->writeCharAttr(' ', 0x07, 1);
    pc->setCursor(c.cursorRow, 5);
    TermScreen s;
    s.resize(c.cols, 24);
    s.compose(*pc);
    const int left = (c.cols - 80) / 2;
    const bool firstBlanked = c.firstShown == 'A' && !c.firstText;
    EXPECT_EQ(s.at(left, 0).ch, firstBlanked ? U' ' : static_cast<char32_t>(c.firstShown));
    EXPECT_EQ(s.at(left, 12).ch, static_cast<char32_t>(c.firstShown + 12));
    if (c.mark) {
      EXPECT_EQ(s.at(c.markCol, c.markRow).ch, c.mark);
    }
    int marks = 0;
    for (int r = 0; r < 24; ++r)
      for (int col = 0; col < c.cols; ++col) marks += s.at(col, r).ch == U'\u25B2' || s.at(col, r).ch == U'\u25BC';
    EXPECT_EQ(marks, c.mark ? 1 : 0);
    int col = 0, row = 0;
    ASSERT_TRUE(s.cursorCell(*pc, col, row));
    EXPECT_EQ(row, c.cursorRow - (c.firstShown - 'A'));
    EXPECT_EQ(col, left + 5);
  }
}

TEST(TermScreen, SendsEverythingOnceThenOnlyWhatChanged) {
  auto pc = std::make_unique<vpc::Machine>();
  TermScreen s;
  s.resize(80, 25);
  s.compose(*pc);
  std::string first;
  s.update(first, ColourMode::Truecolour);
  // One blank for each of the 2000 cells; this also requires that the escape sequences contain no
  // blanks.
  EXPECT_EQ(count(first, " "), 80 * 25);

  std::string nothing;
  s.compose(*pc);
  s.update(nothing, ColourMode::Truecolour);
  EXPECT_EQ(nothing, "");

  pc->setCursor(21, 40);
  pc->writeCharAttr('T', 0x07, 1);
  pc->setCursor(21, 41);
  pc->writeCharAttr('1', 0x07, 1);
  std::string change;
  s.compose(*pc);
  s.update(change, ColourMode::Truecolour);
  // Terminal positions count from 1, so row 21, column 40 becomes 22;41. The two cells are
  // neighbours in one colour, so one move and one colour setting serve both.
  EXPECT_EQ(change, "\x1b[22;41H\x1b[38;2;170;170;170;48;2;0;0;0mT1");

  s.invalidate();
  std::string again;
  // No compose is needed here: invalidate discards what is known of the terminal, not the composed
  // cells.
  s.update(again, ColourMode::Truecolour);
  EXPECT_EQ(again.size(), first.size());  // everything again, "T1" in place of two blanks
  EXPECT_NE(again.find("T1"), std::string::npos);
}

// In the 256-colour cube, FFFF55 has the nearest levels 5, 5, 1, giving 16 + 180 + 30 + 1 = 227,
// and 0000AA gives 16 + 3 = 19. The 16-colour form uses ANSI order, where red is 1 and blue 4, and
// the ranges 90 and 100 for bright colours.
TEST(TermScreen, ColoursInEachMode) {
  struct Case {
    std::uint32_t fg, bg;
    ColourMode mode;
    const char* want;
  };
  // clang-format off
  const Case cases[] = {
      {0xFFFF55, 0x0000AA, ColourMode::Truecolour, "\x1b[38;2;255;255;85;48;2;0;0;170m"},
      {0xFFFF55, 0x0000AA, ColourMode::Palette256, "\x1b[38;5;227;48;5;19m"},
      {0xFFFF55, 0x0000AA, ColourMode::Ansi16,     "\x1b[0;93;44m"},
      {0xAA0000, 0x000000, ColourMode::Ansi16,     "\x1b[0;31;40m"},
      {0x00AAAA, 0x555555, ColourMode::Ansi16,     "\x1b[0;36;100m"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string out;
    appendColours(out, c.fg, c.bg, c.mode);
    EXPECT_EQ(out, c.want);
  }
  ColourMode m{};
  EXPECT_TRUE(parseColourMode("256", m));
  EXPECT_EQ(m, ColourMode::Palette256);
  EXPECT_FALSE(parseColourMode("true", m));
}

TEST(TermScreen, GraphicsBecomeBrailleWithTheScreensCharactersAsText) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  for (int y = 0; y < 350; ++y) pc->writePixel(320, y, 4);  // a red line down the middle
  pc->setCursor(12, 10);
  pc->writeCharAttr(219, 14, 1);  // a yellow block, as the cursor glyph at a prompt
  TermScreen s;
  s.resize(170, 50);
  s.compose(*pc);
  // A braille cell is 2 dots wide and 4 high, so 50 rows make 200 dots; at 4:3 that is 266 dots
  // across, or 133 cells, and the left margin is 18.
  const int left = (170 - 133) / 2;                // 133 x 50 cells, centred
  const int lineCol = left + 320 * 266 / 640 / 2;  // 266 dots across
  for (int row = 0; row < 50; ++row) {
    const TermCell& c = s.at(lineCol, row);
    // The range starts after U+2800, the empty pattern, so at least one dot must be lit in every
    // row.
    EXPECT_GE(c.ch, U'\u2801') << row;
    EXPECT_LE(c.ch, U'\u28FF') << row;
    EXPECT_EQ(c.fg, kEgaPalette[4]) << row;
    EXPECT_EQ(c.bg, 0x000000u) << row;
  }
  // Text positions are scaled to the picture: column 18 + 1330 / 80 = 34, row 24. A text row
  // covers two terminal rows.
  const int textCol = left + 10 * 133 / 80, textRow = 12 * 50 / 25;
  EXPECT_EQ(s.at(textCol, textRow).ch, U'\u2588');
  EXPECT_EQ(s.at(textCol, textRow).fg, kEgaPalette[14]);
  EXPECT_EQ(s.at(textCol, textRow + 1).ch, U' ');  // the rest of its cell is cleared
  EXPECT_EQ(s.at(5, 10).ch, U' ');                 // beside the picture
  int col = 0, row = 0;
  pc->setCursor(12, 11);  // behind the block
  ASSERT_TRUE(s.cursorCell(*pc, col, row));
  // Scaled by itself, column 11 would land at 18 + 1463 / 80 = 36. The cursor is expected at 35,
  // directly behind the block, because characters are one cell wide here.
  EXPECT_EQ(col, textCol + 1);
  EXPECT_EQ(row, textRow);
}

// Beside the picture the terminal shows the picture's background colour.
TEST(TermScreen, ThePicturesBackgroundFillsTheTerminal) {
  auto pc = std::make_unique<vpc::Machine>();
  pc->setMode(16);
  pc->setPalette0(1);
  TermScreen s;
  s.resize(170, 50);
  s.compose(*pc);
  // The picture covers columns 18 to 150, so both corners lie outside it. Comparing with colourOf
  // keeps the check tied to the palette just set.
  EXPECT_EQ(s.at(0, 0).bg, colourOf(*pc, 0));
  EXPECT_EQ(s.at(169, 49).bg, colourOf(*pc, 0));
}

}  // namespace
}  // namespace bw::present
