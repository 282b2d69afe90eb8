// Code page 437, the character set of the PC screen, as Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::present {

// The Unicode code point shown for a cell character; 0 shows as a blank.
char32_t cp437ToUnicode(std::uint8_t ch);

// Appends the UTF-8 form of a cell character.
void appendUtf8(std::string& out, std::uint8_t ch);

// Appends the UTF-8 form of any code point.
void appendCodePoint(std::string& out, char32_t c);

// The cell character that shows a code point; false when the PC character
// set has none. Blank and code 0 both show as U+0020, which maps to 32.
bool unicodeToCp437(char32_t c, std::uint8_t& ch);

// Reads one UTF-8 code point from the front of `bytes`. Returns the number of
// bytes it takes, 0 when `bytes` ends inside it, or -1 for a malformed byte.
int decodeUtf8(std::string_view bytes, char32_t& c);

}  // namespace bw::present
