// The picture a person sees of the virtual PC, as RGB pixels: the text mode
// drawn as 8 x 14 cells (640 x 350, as an EGA shows text), the graphics modes
// as their own pixels. Every presenter and snapshot shows this same picture.
#pragma once
#include <cstdint>
#include <vector>

#include "screen/vpc/machine.h"

namespace bw::present {

// The 16 standard EGA colours as 0xRRGGBB.
inline constexpr std::uint32_t kEgaPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;  // row by row, 0xRRGGBB
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

// The colour a palette index of the current mode shows as.
std::uint32_t colourOf(const vpc::Machine& pc, std::uint8_t index);

Frame renderFrame(const vpc::Machine& pc);

// The same picture into a frame whose pixel buffer is kept and reused.
void renderFrame(const vpc::Machine& pc, Frame& into);

}  // namespace bw::present
