#include "screen/font/tools/cellart.h"

#include <algorithm>

namespace bw::font::tools {

namespace {

// Line kinds of an arm: none, single, double.
enum Line : std::uint8_t { O = 0, S = 1, D = 2 };

// The four arms of each box-drawing character, from the centre of the cell
// to its edges.
struct Box {
  std::uint8_t ch;
  Line up, down, left, right;
};

constexpr Box kBoxes[] = {
    {0xB3, S, S, O, O},  // │
    {0xB4, S, S, S, O},  // ┤
    {0xB5, S, S, D, O},  // ╡
    {0xB6, D, D, S, O},  // ╢
    {0xB7, O, D, S, O},  // ╖
    {0xB8, O, S, D, O},  // ╕
    {0xB9, D, D, D, O},  // ╣
    {0xBA, D, D, O, O},  // ║
    {0xBB, O, D, D, O},  // ╗
    {0xBC, D, O, D, O},  // ╝
    {0xBD, D, O, S, O},  // ╜
    {0xBE, S, O, D, O},  // ╛
    {0xBF, O, S, S, O},  // ┐
    {0xC0, S, O, O, S},  // └
    {0xC1, S, O, S, S},  // ┴
    {0xC2, O, S, S, S},  // ┬
    {0xC3, S, S, O, S},  // ├
    {0xC4, O, O, S, S},  // ─
    {0xC5, S, S, S, S},  // ┼
    {0xC6, S, S, O, D},  // ╞
    {0xC7, D, D, O, S},  // ╟
    {0xC8, D, O, O, D},  // ╚
    {0xC9, O, D, O, D},  // ╔
    {0xCA, D, O, D, D},  // ╩
    {0xCB, O, D, D, D},  // ╦
    {0xCC, D, D, O, D},  // ╠
    {0xCD, O, O, D, D},  // ═
    {0xCE, D, D, D, D},  // ╬
    {0xCF, S, O, D, D},  // ╧
    {0xD0, D, O, S, S},  // ╨
    {0xD1, O, S, D, D},  // ╤
    {0xD2, O, D, S, S},  // ╥
    {0xD3, D, O, O, S},  // ╙
    {0xD4, S, O, O, D},  // ╘
    {0xD5, O, S, O, D},  // ╒
    {0xD6, O, D, O, S},  // ╓
    {0xD7, D, D, S, S},  // ╫
    {0xD8, S, S, D, D},  // ╪
    {0xD9, S, O, S, O},  // ┘
    {0xDA, O, S, O, S},  // ┌
};

// A single line runs on the centre column or row; a double line on the
// columns or rows one to either side of it.
constexpr int kCentreX = 3;
int centreY(int height) { return height / 2 - 1; }

class Cell {
 public:
  explicit Cell(int height) : rows_(static_cast<std::size_t>(height), 0) {}
  void set(int x, int y) { rows_[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x); }
  void hline(int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x) set(x, y);
  }
  void vline(int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) set(x, y);
  }
  std::vector<std::uint8_t> rows() const { return rows_; }

 private:
  std::vector<std::uint8_t> rows_;
};

// How far past the centre, towards the far side, a line of an arm reaches:
// -1 stops at the near line of a double crossing line, 0 meets at the centre,
// +1 reaches the far line to close a corner. `offset` is the line's place
// across its arm (0 single, -1/+1 the lines of a double); `before`/`after`
// are the crossing arms on the side of offset -1 and +1.
int reach(Line arm, int offset, Line before, Line after) {
  const Line crossing = before > after ? before : after;
  if (crossing != D) return 0;
  if (arm == S) return (before && after) ? -1 : +1;
  const Line sameSide = offset < 0 ? before : after;
  return sameSide ? -1 : +1;
}

void drawArms(const Box& b, Cell& c, int height) {
  const int cy = centreY(height);
  const auto offsets = [](Line l) { return l == D ? std::vector<int>{-1, 1} : std::vector<int>{0}; };
  if (b.left)
    for (int o : offsets(b.left)) c.hline(cy + o, 0, kCentreX + reach(b.left, o, b.up, b.down));
  if (b.right)
    for (int o : offsets(b.right)) c.hline(cy + o, kCentreX - reach(b.right, o, b.up, b.down), 7);
  if (b.up)
    for (int o : offsets(b.up)) c.vline(kCentreX + o, 0, cy + reach(b.up, o, b.left, b.right));
  if (b.down)
    for (int o : offsets(b.down)) c.vline(kCentreX + o, cy - reach(b.down, o, b.left, b.right), height - 1);
}

// Shades repeat every two rows and four columns, so they tile across cells
// of any even height.
struct Shade {
  std::uint8_t ch, even, odd;
};
constexpr Shade kShades[] = {
    {0xB0, 0x88, 0x22},  // ░ a quarter
    {0xB1, 0xAA, 0x55},  // ▒ a half
    {0xB2, 0x77, 0xDD},  // ▓ three quarters
};

std::optional<std::vector<std::uint8_t>> block(std::uint8_t ch, int height) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(height), 0);
  const auto half = static_cast<std::size_t>(height / 2);
  switch (ch) {
    case 0xDB: std::fill(rows.begin(), rows.end(), 0xFF); break;           // █
    case 0xDC: std::fill(rows.begin() + half, rows.end(), 0xFF); break;    // ▄
    case 0xDD: std::fill(rows.begin(), rows.end(), 0xF0); break;           // ▌
    case 0xDE: std::fill(rows.begin(), rows.end(), 0x0F); break;           // ▐
    case 0xDF: std::fill(rows.begin(), rows.begin() + half, 0xFF); break;  // ▀
    default: return std::nullopt;
  }
  return rows;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> drawnGlyph(std::uint8_t ch, int height) {
  for (const Box& b : kBoxes)
    if (b.ch == ch) {
      Cell c(height);
      drawArms(b, c, height);
      return c.rows();
    }
  for (const Shade& s : kShades)
    if (s.ch == ch) {
      std::vector<std::uint8_t> rows(static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y) rows[static_cast<std::size_t>(y)] = (y % 2) ? s.odd : s.even;
      return rows;
    }
  return block(ch, height);
}

}  // namespace bw::font::tools
