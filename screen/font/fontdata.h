// The glyph tables, generated at build time (see tools/fontgen.cpp).
#pragma once
#include <cstdint>

namespace bw::font::data {

extern const std::uint8_t kTall[256][14];  // 8x14 cells
extern const std::uint8_t kSmall[256][8];  // 8x8 cells

}  // namespace bw::font::data
