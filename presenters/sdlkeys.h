// Turns SDL's keyboard events into PC key presses: keys without text by a
// table of key codes, typed text (any keyboard layout) through code page 437.
#pragma once
#include <SDL.h>

#include <deque>
#include <optional>

#include "screen/vpc/host.h"

namespace bw::present {

// The PC key of a key press that brings no text of its own: Enter, Escape,
// function, cursor and editing keys, and Ctrl+C or Ctrl+Break as
// Ctrl-Break. Nothing for other keys (their text comes as text input).
std::optional<vpc::KeyPress> pcKeyForSdl(SDL_Keycode sym, Uint16 mod);

// Appends the PC keys of a piece of text input (UTF-8); characters the PC
// cannot show are dropped.
void pcKeysForText(const char* utf8, std::deque<vpc::KeyPress>& out);

}  // namespace bw::present
