#include "presenters/glyphscan.h"

#include <algorithm>

#include "screen/font/font.h"

namespace bw::present {

namespace {

using Pattern = GlyphScanner::Pattern;
using Entry = GlyphScanner::Entry;

// Every glyph of one cell height with at least one lit pixel, sorted by its
// rows; where two characters share a glyph the lower code is kept.
std::vector<Entry> buildIndex(int cellHeight) {
  std::vector<Entry> index;
  for (int ch = 1; ch < 256; ++ch) {
    const auto g = font::glyph(cellHeight, static_cast<std::uint8_t>(ch));
    Entry e{{}, static_cast<std::uint8_t>(ch)};
    std::copy(g.begin(), g.end(), e.rows.begin());
    if (std::any_of(e.rows.begin(), e.rows.end(), [](std::uint8_t r) { return r != 0; })) index.push_back(e);
  }
  std::stable_sort(index.begin(), index.end());
  index.erase(std::unique(index.begin(), index.end(), [](const Entry& a, const Entry& b) { return a.rows == b.rows; }),
              index.end());
  return index;
}

// The glyph rows and the one colour of the cell; false when it has two colours.
bool readCell(const vpc::Machine& pc, int row, int col, int h, Pattern& rows, std::uint8_t& colour) {
  rows.fill(0);
  colour = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t p = pc.pixel(col * 8 + x, row * h + y);
      if (!p) continue;
      if (colour && p != colour) return false;
      colour = p;
      rows[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  return colour != 0;
}

}  // namespace

GlyphScanner::GlyphScanner() : tall_(buildIndex(14)), small_(buildIndex(8)) {}

void GlyphScanner::scanCells(const vpc::Machine& pc, CellTexts& out) const {
  out.fill(CellText{});
  const vpc::ModeInfo& m = pc.info();
  if (!m.graphics) return;
  const int h = m.cellHeight;
  const std::vector<Entry>& index = h == 14 ? tall_ : small_;
  const int rows = std::min(vpc::kTextRows, m.height / h);
  const int cols = std::min(vpc::kTextCols, m.width / 8);
  Entry probe{};
  for (int row = 0; row < rows; ++row)
    for (int col = 0; col < cols; ++col) {
      std::uint8_t colour = 0;
      if (!readCell(pc, row, col, h, probe.rows, colour)) continue;
      const auto it = std::lower_bound(index.begin(), index.end(), probe);
      if (it != index.end() && it->rows == probe.rows) out[static_cast<std::size_t>(row) * vpc::kTextCols + col] = {it->ch, colour};
    }
}

}  // namespace bw::present
