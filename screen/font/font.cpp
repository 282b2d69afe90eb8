#include "screen/font/font.h"

#include <array>

namespace bw::font {

namespace {

// Placeholder glyphs until the real fonts are generated: the full block and
// the low bar, everything else blank.
struct Fonts {
  std::array<std::array<std::uint8_t, 14>, 256> tall{};
  std::array<std::array<std::uint8_t, 8>, 256> small{};
  Fonts() {
    tall[219].fill(0xFF);
    small[219].fill(0xFF);
    for (int y = 9; y < 12; ++y) tall[22][y] = 0xFF;
    for (int y = 5; y < 7; ++y) small[22][y] = 0xFF;
  }
};

const Fonts& fonts() {
  static const Fonts f;
  return f;
}

}  // namespace

std::span<const std::uint8_t> glyph(int cellHeight, std::uint8_t ch) {
  if (cellHeight == 14) return fonts().tall[ch];
  return fonts().small[ch];
}

}  // namespace bw::font
