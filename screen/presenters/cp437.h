// Code page 437, the character set of the PC screen, as Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace bw::present {

// The Unicode code point shown for a cell character; 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t ch);

// Appends the UTF-8 form of a cell character.
void appendUtf8(std::string& out, std::uint8_t ch);

}  // namespace bw::present
