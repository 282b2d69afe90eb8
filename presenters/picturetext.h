// The characters drawn on a graphics screen, laid out as text for a coarse
// view of the picture (braille cells). Each label keeps its letters side by
// side whatever the scale, so that it reads exactly as it was drawn; it is
// put where its first character falls in the picture, moved only as far as
// it must to stay inside the picture and clear of the labels placed before.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "presenters/braille.h"
#include "screen/vpc/machine.h"

namespace bw::present {

struct PlacedChar {
  int col = 0, row = 0;     // terminal cell within the picture's area
  std::uint8_t ch = 0;      // code page 437
  std::uint8_t colour = 0;  // palette index it was drawn in
};

struct PictureText {
  std::vector<PlacedChar> chars;
  // Where each character cell of the screen went (col, row), or -1 for a
  // cell that holds no text.
  std::array<int, vpc::kTextCols * vpc::kTextRows> placedCol{};
  std::array<int, vpc::kTextCols * vpc::kTextRows> placedRow{};
};

// Lays out the screen's text in a picture of area.cols x area.rows cells.
void layOutPictureText(const vpc::Machine& pc, CellArea area, PictureText& out);

}  // namespace bw::present
