/*
 * Converts between the PC's cell characters, Unicode code points and UTF-8 bytes. The font
 * module's mapping serves both directions: appendUtf8 encodes what it gives, and unicodeToCp437
 * searches it for a match. No state is kept between calls.
 */
#include "presenters/cp437.h"

#include "screen/font/cp437.h"

namespace bw::present {

char32_t cp437ToUnicode(std::uint8_t ch) { return font::cp437ToUnicode(ch); }

void appendUtf8(std::string& out, std::uint8_t ch) { appendCodePoint(out, cp437ToUnicode(ch)); }

void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool unicodeToCp437(char32_t c, std::uint8_t& ch) {
  if (c >= 32 && c < 127) {
    ch = static_cast<std::uint8_t>(c);
    return true;
  }
  // Codes 0 and 32 are left out because the test above has already answered a blank with 32. The
  // lowest matching code wins.
  for (int k = 1; k < 256; ++k)
    if (k != 32 && cp437ToUnicode(static_cast<std::uint8_t>(k)) == c) {
      ch = static_cast<std::uint8_t>(k);
      return true;
    }
  return false;
}

int decodeUtf8(std::string_view bytes, char32_t& c) {
  if (bytes.empty()) return 0;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  int len = 0;
  if (lead < 0x80)
    len = 1;
  else if (lead >= 0xC2 && lead < 0xE0)
    len = 2;
  else if (lead >= 0xE0 && lead < 0xF0)
    len = 3;
  else if (lead >= 0xF0 && lead < 0xF5)
    len = 4;
  else
    return -1;
  constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t v = lead & kLeadBits[len];
  // Bytes are checked in order, so a bad one gives -1 even in a sequence cut short, and c is
  // written only on success. E2 96 88 makes v 0x2, then 0x96, then 0x2588.
  for (int k = 1; k < len; ++k) {
    if (k >= static_cast<int>(bytes.size())) return 0;
    const auto b = static_cast<unsigned char>(bytes[k]);
    if ((b & 0xC0) != 0x80) return -1;
    v = v << 6 | (b & 0x3F);
  }
  c = v;
  return len;
}

}  // namespace bw::present
