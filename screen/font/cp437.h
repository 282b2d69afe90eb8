// Code page 437, the character set of the PC screen, as Unicode.
#pragma once
#include <cstdint>

namespace bw::font {

// The Unicode code point of a cell character; 0 (a blank cell) gives a space.
char32_t cp437ToUnicode(std::uint8_t ch);

}  // namespace bw::font
