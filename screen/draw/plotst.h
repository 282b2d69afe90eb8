// PLOTST, the plot state read by the pixel and character-cell routines while
// a surface is drawn: the clip limits of PIX and the character cell size.
// Zero at program start; set afresh by every plot set-up (PLOTB).
#pragma once
#include <cstdint>

namespace bw {

struct Plotst {
  std::int16_t IMODE = 0;  // screen mode number in use
  std::int16_t IXCLP = 0;  // largest pixel column PIX sets
  std::int16_t IYCLP = 0;  // smallest pixel row PIX sets
  float CHARW = 0;         // character cell width in pixels
  float CHARH = 0;         // character cell height in pixels
};

}  // namespace bw
