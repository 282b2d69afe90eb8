#include "presenters/braille.h"

#include <algorithm>
#include <array>

namespace bw::present {

namespace {

// Bit of the braille character for the dot in column x (0, 1), row y (0..3).
constexpr std::uint8_t kDotBit[4][2] = {
    {0x01, 0x08},
    {0x02, 0x10},
    {0x04, 0x20},
    {0x40, 0x80},
};

// The pixel span [first[d], first[d + 1]) under dot d of n across `size`
// pixels; every dot covers at least one pixel, also when enlarging.
void spans(int size, int n, std::vector<int>& first, std::vector<int>& last) {
  first.resize(static_cast<std::size_t>(n));
  last.resize(static_cast<std::size_t>(n));
  for (int d = 0; d < n; ++d) {
    const int a = static_cast<int>(static_cast<long>(d) * size / n);
    const int b = static_cast<int>(static_cast<long>(d + 1) * size / n);
    first[static_cast<std::size_t>(d)] = a;
    last[static_cast<std::size_t>(d)] = std::max(b, a + 1);
  }
}

}  // namespace

CellArea fitPicture(int termCols, int termRows) {
  if (termCols <= 0 || termRows <= 0) return {};
  // A dot is half a cell wide and a quarter of one tall: square dots on cells
  // of 1 x 2. The picture is 4 dots wide for every 3 tall.
  CellArea a{termRows * 8 / 3, termRows};
  if (a.cols > termCols) a = {termCols, std::max(1, termCols * 3 / 8)};
  a.cols = std::min(termCols, std::max(a.cols, vpc::kTextCols));
  return a;
}

void downsampleBraille(const vpc::Machine& pc, CellArea area, std::vector<BrailleCell>& out) {
  const vpc::ModeInfo& m = pc.info();
  out.assign(static_cast<std::size_t>(area.cols) * area.rows, BrailleCell{});
  if (!m.graphics || area.cols <= 0 || area.rows <= 0) return;
  std::vector<int> x0, x1, y0, y1;
  spans(m.width, area.cols * 2, x0, x1);
  spans(m.height, area.rows * 4, y0, y1);
  std::array<int, 16> votes{};
  for (int row = 0; row < area.rows; ++row)
    for (int col = 0; col < area.cols; ++col) {
      BrailleCell& cell = out[static_cast<std::size_t>(row) * area.cols + col];
      votes.fill(0);
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const auto sx = static_cast<std::size_t>(col * 2 + dx);
          const auto sy = static_cast<std::size_t>(row * 4 + dy);
          bool lit = false;
          for (int y = y0[sy]; y < y1[sy]; ++y)
            for (int x = x0[sx]; x < x1[sx]; ++x)
              if (const std::uint8_t p = pc.pixel(x, y)) {
                lit = true;
                ++votes[p & 0x0F];
              }
          if (lit) cell.dots |= kDotBit[dy][dx];
        }
      if (cell.dots)
        cell.colour = static_cast<std::uint8_t>(std::max_element(votes.begin() + 1, votes.end()) - votes.begin());
    }
}

}  // namespace bw::present
