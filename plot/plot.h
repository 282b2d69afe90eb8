// The plot set-up: the graphics mode of each surface drawing, and the plot
// state that the pixel and character-cell routines read.
#pragma once
#include <cstdint>

#include "screen/draw/drawing.h"

namespace bw {

class Plot : public virtual Drawing {
 public:
  // Puts the screen into graphics mode MODE (the low 16 bits, signed) and sets
  // PLOTST for it; a number that is no screen mode selects mode 2.
  void PLOTB(std::int32_t MODE);
};

}  // namespace bw
