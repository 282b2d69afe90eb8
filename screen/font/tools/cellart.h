// Glyphs drawn by code so that they join across cells: the box-drawing
// lines, the blocks and the shades.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace bw::font::tools {

// The rows of `ch` for cells of `height` rows (an even number of at least 6),
// or nothing if `ch` is not drawn by code.
std::optional<std::vector<std::uint8_t>> drawnGlyph(std::uint8_t ch, int height);

}  // namespace bw::font::tools
