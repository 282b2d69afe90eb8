// The character-cell fonts as the screen draws them.
#include "screen/font/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

namespace {

using bw::font::glyph;

constexpr int kHeights[] = {14, 8};

// Where text stands in each cell: the top of capitals, the top of small
// letters and the lowest row of a letter without a descender.
struct Lines {
  int height, capTop, smallTop, baseline;
};
constexpr Lines kLines[] = {{14, 2, 5, 11}, {8, 0, 2, 6}};

std::vector<std::uint8_t> rowsOf(int h, std::uint8_t ch) {
  const auto g = glyph(h, ch);
  return {g.begin(), g.end()};
}

bool pixel(int h, std::uint8_t ch, int x, int y) { return (glyph(h, ch)[y] >> (7 - x)) & 1; }

int firstInked(const std::vector<std::uint8_t>& rows) {
  for (std::size_t y = 0; y < rows.size(); ++y)
    if (rows[y]) return static_cast<int>(y);
  return -1;
}

int lastInked(const std::vector<std::uint8_t>& rows) {
  for (std::size_t y = rows.size(); y-- > 0;)
    if (rows[y]) return static_cast<int>(y);
  return -1;
}

TEST(Font, EveryCharacterButTheBlanksHasInk) {
  for (int h : kHeights)
    for (int c = 0; c < 256; ++c) {
      const bool blank = c == 0 || c == ' ' || c == 0xFF;
      EXPECT_EQ(firstInked(rowsOf(h, static_cast<std::uint8_t>(c))) < 0, blank) << "height " << h << " char " << c;
    }
}

TEST(Font, PrintableAsciiCharactersAllDiffer) {
  for (int h : kHeights) {
    std::set<std::string> seen;
    for (int c = 0x20; c < 0x7F; ++c) {
      const auto rows = rowsOf(h, static_cast<std::uint8_t>(c));
      EXPECT_TRUE(seen.insert(std::string(rows.begin(), rows.end())).second)
          << "height " << h << " char '" << static_cast<char>(c) << "' repeats another";
    }
  }
}

TEST(Font, LettersStandOnCommonLines) {
  for (const Lines& l : kLines) {
    for (char c : std::string("ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789")) {
      const auto rows = rowsOf(l.height, static_cast<std::uint8_t>(c));
      EXPECT_EQ(firstInked(rows), l.capTop) << "height " << l.height << " '" << c << "'";
      EXPECT_EQ(lastInked(rows), l.baseline) << "height " << l.height << " '" << c << "'";
    }
    for (char c : std::string("acemnorsuvwxz")) {
      const auto rows = rowsOf(l.height, static_cast<std::uint8_t>(c));
      EXPECT_EQ(firstInked(rows), l.smallTop) << "height " << l.height << " '" << c << "'";
      EXPECT_EQ(lastInked(rows), l.baseline) << "height " << l.height << " '" << c << "'";
    }
    for (char c : std::string("gjpqy"))
      EXPECT_GT(lastInked(rowsOf(l.height, static_cast<std::uint8_t>(c))), l.baseline)
          << "height " << l.height << " '" << c << "' has no descender";
  }
}

// Shrinking must not squeeze away the bars between a letter's top and bottom.
TEST(Font, CrossBarsSurvive) {
  for (int h : kHeights)
    for (char c : std::string("ABEFHPRe")) {
      const auto rows = rowsOf(h, static_cast<std::uint8_t>(c));
      bool bar = false;
      for (int y = firstInked(rows) + 1; y < lastInked(rows); ++y)
        bar = bar || std::popcount(rows[static_cast<std::size_t>(y)]) >= 4;
      EXPECT_TRUE(bar) << "height " << h << " '" << c << "'";
    }
}

TEST(Font, VerticalStrokesAreOneColumn) {
  for (int h : kHeights) {
    // '|': one column on every inked row.
    const auto bar = rowsOf(h, '|');
    for (int y = firstInked(bar); y <= lastInked(bar); ++y)
      EXPECT_EQ(bar[static_cast<std::size_t>(y)], bar[static_cast<std::size_t>(firstInked(bar))]) << h;
    EXPECT_EQ(std::popcount(bar[static_cast<std::size_t>(firstInked(bar))]), 1) << h;
    // 'I': serifs at top and bottom, the stem alone between them.
    const auto i = rowsOf(h, 'I');
    for (int y = firstInked(i) + 1; y < lastInked(i); ++y)
      EXPECT_EQ(std::popcount(i[static_cast<std::size_t>(y)]), 1) << "height " << h << " row " << y;
    EXPECT_GT(std::popcount(i[static_cast<std::size_t>(firstInked(i))]), 1) << h;
  }
}

TEST(Font, FullBlockFillsTheCell) {
  for (int h : kHeights)
    for (std::uint8_t row : rowsOf(h, 219)) EXPECT_EQ(row, 0xFF) << h;
}

TEST(Font, LowBarIsAThickBarInTheLowerHalf) {
  for (int h : kHeights) {
    const auto rows = rowsOf(h, 22);
    const int top = firstInked(rows), bottom = lastInked(rows);
    EXPECT_GE(top, h / 2) << h;
    EXPECT_GE(bottom - top, 1) << h;
    for (int y = top; y <= bottom; ++y) {
      EXPECT_EQ(rows[static_cast<std::size_t>(y)], rows[static_cast<std::size_t>(top)]) << h;
      EXPECT_GE(std::popcount(rows[static_cast<std::size_t>(y)]), 5) << h;
    }
  }
}

TEST(Font, HalfBlocksSplitTheCell) {
  for (int h : kHeights)
    for (int y = 0; y < h; ++y) {
      const bool upper = y < h / 2;
      EXPECT_EQ(glyph(h, 0xDF)[y], upper ? 0xFF : 0x00) << h;  // ▀
      EXPECT_EQ(glyph(h, 0xDC)[y], upper ? 0x00 : 0xFF) << h;  // ▄
      EXPECT_EQ(glyph(h, 0xDD)[y], 0xF0) << h;                 // ▌
      EXPECT_EQ(glyph(h, 0xDE)[y], 0x0F) << h;                 // ▐
    }
}

// Shades repeat every two rows, so stacked cells of an even height continue
// the pattern without a seam.
TEST(Font, ShadesTileAndCoverTheirShare) {
  const struct {
    std::uint8_t ch;
    int eighths;
  } shades[] = {{0xB0, 2}, {0xB1, 4}, {0xB2, 6}};
  for (int h : kHeights)
    for (const auto& s : shades) {
      const auto rows = rowsOf(h, s.ch);
      EXPECT_NE(rows[0], rows[1]);
      for (int y = 0; y < h; ++y) {
        EXPECT_EQ(rows[static_cast<std::size_t>(y)], rows[static_cast<std::size_t>(y % 2)]);
        EXPECT_EQ(std::popcount(rows[static_cast<std::size_t>(y)]), s.eighths) << int(s.ch);
      }
    }
}

// The box-drawing characters: which line leaves each edge (none, single or
// double), up, down, left and right.
struct Box {
  std::uint8_t ch;
  const char* arms;  // 4 of '-', 's', 'd'
};
constexpr Box kBoxes[] = {
    {0xB3, "ss--"}, {0xB4, "sss-"}, {0xB5, "ssd-"}, {0xB6, "dds-"}, {0xB7, "-ds-"}, {0xB8, "-sd-"}, {0xB9, "ddd-"},
    {0xBA, "dd--"}, {0xBB, "-dd-"}, {0xBC, "d-d-"}, {0xBD, "d-s-"}, {0xBE, "s-d-"}, {0xBF, "-ss-"}, {0xC0, "s--s"},
    {0xC1, "s-ss"}, {0xC2, "-sss"}, {0xC3, "ss-s"}, {0xC4, "--ss"}, {0xC5, "ssss"}, {0xC6, "ss-d"}, {0xC7, "dd-s"},
    {0xC8, "d--d"}, {0xC9, "-d-d"}, {0xCA, "d-dd"}, {0xCB, "-ddd"}, {0xCC, "dd-d"}, {0xCD, "--dd"}, {0xCE, "dddd"},
    {0xCF, "s-dd"}, {0xD0, "d-ss"}, {0xD1, "-sdd"}, {0xD2, "-dss"}, {0xD3, "d--s"}, {0xD4, "s--d"}, {0xD5, "-s-d"},
    {0xD6, "-d-s"}, {0xD7, "ddss"}, {0xD8, "ssdd"}, {0xD9, "s-s-"}, {0xDA, "-s-s"},
};

// The pixels a line of kind `k` leaves on an edge, as offsets from the
// centre line: a single line on it, a double line one to either side.
std::vector<int> edgeOffsets(char k) {
  if (k == 's') return {0};
  if (k == 'd') return {-1, 1};
  return {};
}

TEST(Font, BoxLinesMeetTheirNeighboursAtTheEdges) {
  for (int h : kHeights) {
    // The centre lines are those of the plain single lines.
    int centreRow = -1, centreCol = -1;
    for (int y = 0; y < h; ++y)
      if (glyph(h, 0xC4)[y]) centreRow = y;
    centreCol = 7 - std::countr_zero(glyph(h, 0xB3)[0]);
    EXPECT_EQ(glyph(h, 0xC4)[centreRow], 0xFF);
    for (int y = 0; y < h; ++y) EXPECT_EQ(glyph(h, 0xB3)[y], glyph(h, 0xB3)[0]);

    for (const Box& b : kBoxes) {
      const auto expectEdge = [&](char kind, bool vertical, int edge, const char* name) {
        std::set<int> want;
        for (int o : edgeOffsets(kind)) want.insert((vertical ? centreCol : centreRow) + o);
        std::set<int> got;
        const int n = vertical ? 8 : h;
        for (int k = 0; k < n; ++k)
          if (vertical ? pixel(h, b.ch, k, edge) : pixel(h, b.ch, edge, k)) got.insert(k);
        EXPECT_EQ(got, want) << "height " << h << " char " << int(b.ch) << " " << name << " edge";
      };
      expectEdge(b.arms[0], true, 0, "top");
      expectEdge(b.arms[1], true, h - 1, "bottom");
      expectEdge(b.arms[2], false, 0, "left");
      expectEdge(b.arms[3], false, 7, "right");
    }
  }
}

TEST(Font, DoubleLinesKeepTheirGapThroughJunctions) {
  for (int h : kHeights) {
    int row = -1;
    for (int y = 0; y < h; ++y)
      if (glyph(h, 0xC4)[y]) row = y;
    EXPECT_FALSE(pixel(h, 0xCE, 3, row)) << h;                               // ╬ open at the centre
    EXPECT_EQ(glyph(h, 0xCB)[row - 1], 0xFF) << h;                           // ╦ unbroken on top
    EXPECT_EQ(glyph(h, 0xCA)[row + 1], 0xFF) << h;                           // ╩ unbroken below
    EXPECT_FALSE(pixel(h, 0xD7, 3, row)) << h;                               // ╫ single line stops at the double
    EXPECT_FALSE(pixel(h, 0xD8, 3, row)) << h;                               // ╪ likewise across
    EXPECT_TRUE(pixel(h, 0xBF, 3, row) && pixel(h, 0xBF, 3, row + 1)) << h;  // ┐ closed corner
  }
}

}  // namespace
