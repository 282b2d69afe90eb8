// TXTST, the text-screen state shared by the screen layer: the glyph drawn
// as the cursor during keyboard input and the current background colour.
#pragma once
#include <cstdint>

namespace bw {

struct Txtst {
  std::int16_t ICURCH = 0;  // character code of the cursor glyph
  std::int16_t IBACK = 0;   // current background colour (palette index)
};

}  // namespace bw
