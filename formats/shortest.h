// The shortest decimal digits that read back as the same 4-byte value, in
// the scientific form of std::to_chars ("d[.ddd]e[+-]xx"), for libraries
// whose std::to_chars has no floating-point form (the browser edition's).
#pragma once
#include <string>

namespace bw {

// std::to_chars(..., v, std::chars_format::scientific) where the library
// has it, else shortestBySearch.
std::string shortestScientific(float v);

// The same digits found by search: for each number of digits, the two
// decimals of that many digits around v; the first length at which one of
// them reads back as v gives the answer, the nearer one if both do. v is
// finite.
std::string shortestBySearch(float v);

}  // namespace bw
