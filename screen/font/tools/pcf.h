// Reader of gzip'd PCF bitmap fonts, as the X11 misc fonts are installed.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bw::font::tools {

// A fixed-cell font: every glyph placed in a cell of `height` rows, each row
// a byte with bit 7 the leftmost pixel (cells at most 8 pixels wide).
struct CellFont {
  int width = 0;
  int height = 0;
  int ascent = 0;  // rows above the baseline
  std::map<char32_t, std::vector<std::uint8_t>> glyphs;
};

// Reads the font; throws std::runtime_error naming the file and the fault.
CellFont readPcf(const std::string& path);

}  // namespace bw::font::tools
