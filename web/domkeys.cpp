/*
 * Turns a browser key name into a PC key press. Ctrl combinations are settled first, then named
 * keys are looked up in a table, and what is left must be a single character that code page 437
 * contains.
 */
#include "web/domkeys.h"

#include "presenters/cp437.h"
#include "presenters/pckeys.h"

namespace bw::web {

namespace {

using namespace present::pckey;

struct DomKey {
  std::string_view name;
  vpc::KeyPress key;
};
// clang-format off
constexpr DomKey kDomKeys[] = {
    {"Enter",      kEnter},
    {"Backspace",  kBackspace},
    {"Tab",        kTab},
    {"Escape",     kEscape},
    {"F1",         kF1},
    {"F2",         kF2},
    {"F3",         kF3},
    {"F4",         kF4},
    {"F5",         kF5},
    {"F6",         kF6},
    {"F7",         kF7},
    {"F8",         kF8},
    {"F9",         kF9},
    {"F10",        kF10},
    {"F11",        kF11},
    {"F12",        kF12},
    {"Home",       kHome},
    {"ArrowUp",    kUp},
    {"PageUp",     kPageUp},
    {"ArrowLeft",  kLeft},
    {"ArrowRight", kRight},
    {"End",        kEnd},
    {"ArrowDown",  kDown},
    {"PageDown",   kPageDown},
    {"Insert",     kInsert},
    {"Delete",     kDelete},
};
// clang-format on

// With Ctrl held, these keys are Ctrl-Break.
constexpr std::string_view kBreakKeys[] = {"c", "C", "Pause", "Cancel"};

}  // namespace

std::optional<vpc::KeyPress> pcKeyForDom(std::string_view key, bool ctrl) {
  if (ctrl) {
    // The comparison is case-sensitive, so c and C are both listed to cover Shift or Caps Lock.
    for (std::string_view b : kBreakKeys)
      if (b == key) return kBreak;
    return std::nullopt;  // Ctrl with anything else belongs to the browser
  }
  for (const DomKey& k : kDomKeys)
    if (k.name == key) return k.key;
  char32_t c = 0;
  // One character must fill the whole string: a name missing from the table, such as "Shift",
  // decodes to S with more text behind it and is refused. Control characters are refused too.
  if (present::decodeUtf8(key, c) != static_cast<int>(key.size()) || c < 32) return std::nullopt;
  std::uint8_t ch = 0;
  if (!present::unicodeToCp437(c, ch)) return std::nullopt;
  // Typed characters carry scan code 0.
  return vpc::KeyPress{ch, 0};
}

}  // namespace bw::web
