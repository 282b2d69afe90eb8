// Turns the bytes a terminal sends for the keyboard into PC key presses:
// escape sequences of function, cursor and editing keys into code 0 with
// their scan codes, UTF-8 text into code page 437, byte 3 into Ctrl-Break.
#pragma once
#include <cstddef>
#include <string_view>

#include "screen/vpc/host.h"

namespace bw::present {

struct DecodedKey {
  enum Kind { Key, Incomplete, Skip } kind = Skip;
  vpc::KeyPress key;     // when kind is Key
  std::size_t used = 0;  // bytes taken from the front (Key and Skip)
};

// Decodes the first key at the front of `bytes` (which must not be empty).
// Incomplete means the bytes may be the start of a longer sequence; once no
// more bytes come (`final`), a lone Escape is the Escape key. Skip covers
// bytes that are no key of the PC keyboard (unknown sequences, characters
// the PC cannot show, replies of the terminal).
DecodedKey decodeTerminalKey(std::string_view bytes, bool final);

}  // namespace bw::present
