// The page's keys as the PC keyboard delivers them: the `key` names of the
// browser's keyboard events to (character code, scan code).
#pragma once
#include <optional>
#include <string_view>

#include "screen/vpc/host.h"

namespace bw::web {

// The PC key for a browser key name (a character, or a name such as
// "Enter" or "F1"), with Ctrl held or not; none for keys the program does
// not take, which the browser then keeps for itself.
std::optional<vpc::KeyPress> pcKeyForDom(std::string_view key, bool ctrl);

}  // namespace bw::web
