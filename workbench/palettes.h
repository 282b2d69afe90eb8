// The colour tables of the map view: one perceptual sequence for any
// field, one diverging about a middle for fields that swing about zero.
#pragma once
#include <cstdint>

namespace brackwen::cli {

enum class Palette {
  Viridis,   // low to high
  Diverging  // negative blue, zero light grey, positive red
};

// The colour (0xRRGGBB) at fraction t of the table (clamped to 0..1; NaN
// gives the lowest colour).
std::uint32_t paletteColour(Palette p, double t);

}  // namespace brackwen::cli
