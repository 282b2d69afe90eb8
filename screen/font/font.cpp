/*
 * Returns a view into the static glyph tables, so nothing is copied.
 */
#include "screen/font/font.h"

#include "screen/font/fontdata.h"

namespace bw::font {

std::span<const std::uint8_t> glyph(int cellHeight, std::uint8_t ch) {
  if (cellHeight == 14) return data::kTall[ch];
  return data::kSmall[ch];
}

}  // namespace bw::font
