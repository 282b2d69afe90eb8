// The 8-row font drawn from the 14-row one.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace bw::font::tools {

// Shrinks a 14-row glyph whose capitals stand on rows 2..11 (baseline under
// row 11, descenders on rows 12..13) to 8 rows: capitals on rows 0..6,
// small letters from row 2, descenders on row 7.
std::array<std::uint8_t, 8> shrinkGlyph(std::span<const std::uint8_t, 14> rows);

}  // namespace bw::font::tools
