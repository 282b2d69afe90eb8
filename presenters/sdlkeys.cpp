/*
 * Brings keyboard input in by two paths that share no state. Key codes pass a Ctrl-Break test and
 * then a fixed table; typed UTF-8 is decoded one character at a time, converted to code page 437
 * and appended to the caller's queue.
 */
#include "presenters/sdlkeys.h"

#include <string_view>

#include "presenters/cp437.h"
#include "presenters/pckeys.h"

namespace bw::present {

namespace {

using namespace pckey;

struct SdlKey {
  SDL_Keycode sym;
  vpc::KeyPress key;
};
// clang-format off
constexpr SdlKey kSdlKeys[] = {
    {SDLK_RETURN,    kEnter},
    {SDLK_KP_ENTER,  kEnter},
    {SDLK_BACKSPACE, kBackspace},
    {SDLK_TAB,       kTab},
    {SDLK_ESCAPE,    kEscape},
    {SDLK_F1,        kF1},
    {SDLK_F2,        kF2},
    {SDLK_F3,        kF3},
    {SDLK_F4,        kF4},
    {SDLK_F5,        kF5},
    {SDLK_F6,        kF6},
    {SDLK_F7,        kF7},
    {SDLK_F8,        kF8},
    {SDLK_F9,        kF9},
    {SDLK_F10,       kF10},
    {SDLK_F11,       kF11},
    {SDLK_F12,       kF12},
    {SDLK_HOME,      kHome},
    {SDLK_UP,        kUp},
    {SDLK_PAGEUP,    kPageUp},
    {SDLK_LEFT,      kLeft},
    {SDLK_RIGHT,     kRight},
    {SDLK_END,       kEnd},
    {SDLK_DOWN,      kDown},
    {SDLK_PAGEDOWN,  kPageDown},
    {SDLK_INSERT,    kInsert},
    {SDLK_DELETE,    kDelete},
};
// clang-format on

// With Ctrl held, these keys are Ctrl-Break.
constexpr SDL_Keycode kBreakKeys[] = {SDLK_c, SDLK_PAUSE, SDLK_CANCEL};

}  // namespace

std::optional<vpc::KeyPress> pcKeyForSdl(SDL_Keycode sym, Uint16 mod) {
  // Either Ctrl key sets a bit of KMOD_CTRL. The break keys are not in the table below, so without
  // Ctrl they yield nothing here.
  if (mod & KMOD_CTRL)
    for (SDL_Keycode b : kBreakKeys)
      if (b == sym) return kBreak;
  for (const SdlKey& k : kSdlKeys)
    if (k.sym == sym) return k.key;
  return std::nullopt;
}

void pcKeysForText(const char* utf8, std::deque<vpc::KeyPress>& out) {
  std::string_view rest(utf8);
  while (!rest.empty()) {
    char32_t c = 0;
    const int n = decodeUtf8(rest, c);
    // Stops at text that cannot be decoded, as rest would no longer shrink; keys already appended
    // stay.
    if (n <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(n));
    std::uint8_t ch = 0;
    // Control characters are dropped here; Enter, Tab and Escape come from the table instead.
    if (c >= 32 && unicodeToCp437(c, ch)) out.push_back({ch, 0});
  }
}

}  // namespace bw::present
