// Reads back the characters the BIOS drew into the character cells of a
// graphics screen, so that a coarse view of the picture (braille cells) can
// show its prompts and labels as real text.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "screen/vpc/machine.h"

namespace bw::present {

struct CellText {
  std::uint8_t ch = 0;      // 0: no character recognised in the cell
  std::uint8_t colour = 0;  // the colour it was drawn in
};

using CellTexts = std::array<CellText, vpc::kTextCols * vpc::kTextRows>;

// Knows every glyph of both cell heights, sorted by its rows, from the
// moment it is made; reading cells then only looks them up.
class GlyphScanner {
 public:
  GlyphScanner();

  // A cell holds a character when its lit pixels are all of one colour and
  // form exactly the glyph of that character in the current font.
  void scanCells(const vpc::Machine& pc, CellTexts& out) const;

  using Pattern = std::array<std::uint8_t, 14>;
  struct Entry {
    Pattern rows;
    std::uint8_t ch;
    bool operator<(const Entry& o) const { return rows < o.rows; }
  };

 private:
  std::vector<Entry> tall_, small_;
};

}  // namespace bw::present
