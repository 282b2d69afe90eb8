// Character-cell fonts of the virtual adapter: 8 pixels wide, 14 rows for
// the 350-line modes and 8 rows for the 200-line modes, code page 437.
#pragma once
#include <cstdint>
#include <span>

namespace bw::font {

// The rows of glyph `ch` for cells of `cellHeight` rows (14 or 8; any other
// height gets the 8-row font). Bit 7 of a row byte is the leftmost pixel.
std::span<const std::uint8_t> glyph(int cellHeight, std::uint8_t ch);

}  // namespace bw::font
