#include "presenters/termkeys.h"

#include <iterator>
#include <string>

#include "presenters/cp437.h"
#include "presenters/pckeys.h"

namespace bw::present {

namespace {

using namespace pckey;

// Escape sequences after ESC, with modifier parameters removed: CSI keys as
// "[" + final byte, or "[" + number + "~"; SS3 keys as "O" + final byte.
struct Sequence {
  std::string_view tail;
  vpc::KeyPress key;
};
// clang-format off
constexpr Sequence kSequences[] = {
    {"[A",   kUp},       {"OA",   kUp},       // cursor keys, normal and application mode
    {"[B",   kDown},     {"OB",   kDown},
    {"[C",   kRight},    {"OC",   kRight},
    {"[D",   kLeft},     {"OD",   kLeft},
    {"[H",   kHome},     {"OH",   kHome},
    {"[F",   kEnd},      {"OF",   kEnd},
    {"[1~",  kHome},     {"[7~",  kHome},     // vt220 and rxvt editing keys
    {"[4~",  kEnd},      {"[8~",  kEnd},
    {"[2~",  kInsert},
    {"[3~",  kDelete},
    {"[5~",  kPageUp},
    {"[6~",  kPageDown},
    {"OP",   kF1},       {"[11~", kF1},       {"[[A",  kF1},   {"[P", kF1},
    {"OQ",   kF2},       {"[12~", kF2},       {"[[B",  kF2},   {"[Q", kF2},
    {"OR",   kF3},       {"[13~", kF3},       {"[[C",  kF3},   {"[R", kF3},
    {"OS",   kF4},       {"[14~", kF4},       {"[[D",  kF4},   {"[S", kF4},
    {"[15~", kF5},       {"[[E",  kF5},
    {"[17~", kF6},
    {"[18~", kF7},
    {"[19~", kF8},
    {"[20~", kF9},
    {"[21~", kF10},
    {"[23~", kF11},
    {"[24~", kF12},
};
// clang-format on

// Single bytes with a key of their own.
struct Control {
  unsigned char byte;
  vpc::KeyPress key;
};
// clang-format off
constexpr Control kControls[] = {
    {3,   kBreak},      // Ctrl-C
    {13,  kEnter},
    {10,  kEnter},
    {8,   kBackspace},
    {127, kBackspace},
    {9,   kTab},
};
// clang-format on

DecodedKey key(vpc::KeyPress k, std::size_t used) { return {DecodedKey::Key, k, used}; }
DecodedKey skip(std::size_t used) { return {DecodedKey::Skip, {}, used}; }
DecodedKey incomplete() { return {DecodedKey::Incomplete, {}, 0}; }

DecodedKey lookUp(const std::string& tail, std::size_t used) {
  for (const Sequence& s : kSequences)
    if (s.tail == tail) return key(s.key, used);
  return skip(used);
}

// bytes[0] is ESC, bytes[1] is '['.
DecodedKey decodeCsi(std::string_view bytes, bool final) {
  if (bytes.size() < 3) return final ? key(kEscape, 1) : incomplete();
  if (bytes[2] == '[') {  // the Linux console's function keys: ESC [ [ A
    if (bytes.size() < 4) return final ? skip(bytes.size()) : incomplete();
    return lookUp(std::string(bytes.substr(1, 3)), 4);
  }
  std::size_t k = 2;
  while (k < bytes.size() && bytes[k] >= 0x20 && bytes[k] <= 0x3F) ++k;
  if (k == bytes.size()) return final ? skip(k) : incomplete();
  const char last = bytes[k];
  const std::size_t used = k + 1;
  if (last < 0x40 || last > 0x7E) return skip(k);
  const std::string_view params = bytes.substr(2, k - 2);
  if (!params.empty() && (params[0] < '0' || params[0] > '9')) return skip(used);  // a terminal's reply
  std::string tail = "[";
  if (last == '~') tail += params.substr(0, params.find(';'));
  tail += last;
  return lookUp(tail, used);
}

DecodedKey decodeEscape(std::string_view bytes, bool final) {
  if (bytes.size() == 1) return final ? key(kEscape, 1) : incomplete();
  if (bytes[1] == '[') return decodeCsi(bytes, final);
  if (bytes[1] == 'O') {
    if (bytes.size() < 3) return final ? key(kEscape, 1) : incomplete();
    return lookUp(std::string(bytes.substr(1, 2)), 3);
  }
  // Escape followed by another key (or Alt with a key): Escape, then that key.
  return key(kEscape, 1);
}

DecodedKey decodeText(std::string_view bytes, bool final) {
  char32_t c = 0;
  const int n = decodeUtf8(bytes, c);
  if (n == 0) return final ? skip(bytes.size()) : incomplete();
  if (n < 0) return skip(1);
  std::uint8_t ch = 0;
  if (!unicodeToCp437(c, ch)) return skip(static_cast<std::size_t>(n));
  return key({ch, 0}, static_cast<std::size_t>(n));
}

}  // namespace

DecodedKey decodeTerminalKey(std::string_view bytes, bool final) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == 27) return decodeEscape(bytes, final);
  for (const Control& c : kControls)
    if (c.byte == first) return key(c.key, 1);
  if (first == 0) return skip(1);  // Ctrl-Space: would read as Ctrl-Break
  if (first < 32) return key({first, 0}, 1);
  return decodeText(bytes, final);
}

}  // namespace bw::present
