/*
 * Checks how bytes from a terminal become PC keys. The decoder looks at the front of a buffer and
 * answers with a kind, a key and the number of bytes used; the caller removes those bytes and asks
 * again. A table tries single inputs, and a second test runs that loop over a mixed stream. The
 * same bytes can give different answers depending on whether more input may still follow.
 */
#include "presenters/termkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presenters/pckeys.h"

namespace bw::present {
namespace {

// One input and the answer expected for its front; bytes after the first key must stay unused, as
// in the cursor-down row, where 3 bytes are used and "xyz" remains.
struct Case {
  const char* name;
  // A std::string rather than a char pointer, because the ctrl+space row holds a NUL byte, at
  // which a C string would end.
  std::string bytes;
  // True when waiting is over. A lone escape is Incomplete while more may come and becomes the
  // Escape key once this is set; the cut sequence ESC [ 1 ; 5 becomes a Skip of its 5 bytes.
  bool final;
  DecodedKey::Kind kind;
  vpc::KeyPress key;
  std::size_t used;
};

// clang-format off
const Case kCases[] = {
    {"cursor up",                "\x1b[A",      false, DecodedKey::Key,        pckey::kUp,       3},
    {"cursor up, application",   "\x1bOA",      false, DecodedKey::Key,        pckey::kUp,       3},
    {"ctrl+right",               "\x1b[1;5C",   false, DecodedKey::Key,        pckey::kRight,    6},
    {"home, xterm",              "\x1b[H",      false, DecodedKey::Key,        pckey::kHome,     3},
    {"end, vt220",               "\x1b[4~",     false, DecodedKey::Key,        pckey::kEnd,      4},
    {"delete",                   "\x1b[3~",     false, DecodedKey::Key,        pckey::kDelete,   4},
    {"page down",                "\x1b[6~",     false, DecodedKey::Key,        pckey::kPageDown, 4},
    {"F1, xterm",                "\x1bOP",      false, DecodedKey::Key,        pckey::kF1,       3},
    {"F1, Linux console",        "\x1b[[A",     false, DecodedKey::Key,        pckey::kF1,       4},
    {"F5",                       "\x1b[15~",    false, DecodedKey::Key,        pckey::kF5,       5},
    {"shift+F12",                "\x1b[24;2~",  false, DecodedKey::Key,        pckey::kF12,      7},
    {"sequence and more keys",   "\x1b[Bxyz",   false, DecodedKey::Key,        pckey::kDown,     3},
    {"lone escape, waiting",     "\x1b",        false, DecodedKey::Incomplete, {},               0},
    {"lone escape, decided",     "\x1b",        true,  DecodedKey::Key,        pckey::kEscape,   1},
    {"cut CSI, waiting",         "\x1b[1;5",    false, DecodedKey::Incomplete, {},               0},
    {"cut CSI, decided",         "\x1b[1;5",    true,  DecodedKey::Skip,       {},               5},
    {"escape then a letter",     "\x1bx",       false, DecodedKey::Key,        pckey::kEscape,   1},
    {"unknown sequence",         "\x1b[99~",    false, DecodedKey::Skip,       {},               5},
    {"terminal's own reply",     "\x1b[?62;4c", false, DecodedKey::Skip,       {},               8},
    {"ctrl+c is ctrl-break",     "\x03",        false, DecodedKey::Key,        pckey::kBreak,    1},
    {"enter",                    "\r",          false, DecodedKey::Key,        pckey::kEnter,    1},
    {"enter as line feed",       "\n",          false, DecodedKey::Key,        pckey::kEnter,    1},
    {"backspace as delete",      "\x7f",        false, DecodedKey::Key,        pckey::kBackspace, 1},
    {"tab",                      "\t",          false, DecodedKey::Key,        pckey::kTab,      1},
    {"ctrl+space is no break",   std::string(1, '\0'), false, DecodedKey::Skip, {},              1},
    {"a letter",                 "t",           false, DecodedKey::Key,        {'t', 0},         1},
    {"UTF-8 e acute",            "\xc3\xa9",    false, DecodedKey::Key,        {0x82, 0},        2},
    {"UTF-8 box corner",         "\xe2\x94\x8c", false, DecodedKey::Key,       {0xDA, 0},        3},
    {"UTF-8 cut, waiting",       "\xc3",        false, DecodedKey::Incomplete, {},               0},
    {"not in the PC set",        "\xe2\x82\xac", false, DecodedKey::Skip,      {},               3},
    {"malformed byte",           "\xff",        false, DecodedKey::Skip,       {},               1},
};
// clang-format on

TEST(TerminalKeys, DecodesEachKindOfInput) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const DecodedKey d = decodeTerminalKey(c.bytes, c.final);
    EXPECT_EQ(d.kind, c.kind);
    // An Incomplete answer consumes nothing yet, so its count is not compared.
    if (c.kind != DecodedKey::Incomplete) {
      EXPECT_EQ(d.used, c.used);
    }
    // A Skip carries no key; the empty key in those rows is a placeholder and is not compared.
    if (c.kind == DecodedKey::Key) {
      EXPECT_EQ(d.key.ch, c.key.ch);
      EXPECT_EQ(d.key.scan, c.key.scan);
    }
  }
}

// The stream puts a letter straight after the cursor-left sequence and then a terminal reply that
// itself ends in "c". The reply's 7 bytes must vanish whole; otherwise a second letter c would
// appear before Enter.
TEST(TerminalKeys, StreamOfMixedKeysDecodesInOrder) {
  std::string bytes = "ab\x1b[Dc\x1b[?1;2c\r";
  std::vector<vpc::KeyPress> keys;
  while (!bytes.empty()) {
    // With the final flag set, a cut sequence is decided at once, so the loop need not wait for
    // input.
    const DecodedKey d = decodeTerminalKey(bytes, true);
    // An answer that used no bytes would leave the buffer as it is and the loop would run forever.
    ASSERT_GT(d.used, 0u);
    if (d.kind == DecodedKey::Key) keys.push_back(d.key);
    bytes.erase(0, d.used);
  }
  const std::vector<vpc::KeyPress> want = {{'a', 0}, {'b', 0}, pckey::kLeft, {'c', 0}, pckey::kEnter};
  // Equal lengths are required first, since the loop indexes both lists by the same position.
  ASSERT_EQ(keys.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(keys[k].ch, want[k].ch) << k;
    EXPECT_EQ(keys[k].scan, want[k].scan) << k;
  }
}

}  // namespace
}  // namespace bw::present
