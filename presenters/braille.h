// The graphics screen as Unicode braille cells: each terminal cell shows
// 2 x 4 dots, so a terminal of modest size can show the whole picture.
#pragma once
#include <cstdint>
#include <vector>

#include "screen/vpc/machine.h"

namespace bw::present {

struct CellArea {
  int cols = 0;
  int rows = 0;
};

// The cells the picture takes in a terminal of cols x rows: the 4:3 shape a
// monitor gave the graphics modes, on cells about twice as tall as wide, but
// at least 80 columns wide where the terminal has them, so that every
// character cell of the screen has a column of its own.
CellArea fitPicture(int termCols, int termRows);

struct BrailleCell {
  std::uint8_t dots = 0;    // bit k set: braille dot k + 1 raised
  std::uint8_t colour = 0;  // palette index shown by most of its lit pixels
};

// Downsamples the graphics screen into area.cols x area.rows cells (row by
// row into `out`). A dot is raised when any pixel under it is lit (not
// colour 0), so that lines one pixel thin survive.
void downsampleBraille(const vpc::Machine& pc, CellArea area, std::vector<BrailleCell>& out);

// The character of a braille cell.
inline char32_t brailleChar(std::uint8_t dots) { return 0x2800 + dots; }

}  // namespace bw::present
