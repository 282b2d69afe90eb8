// The key presses of the PC keyboard that a presenter hands the program:
// (character code, scan code) as the BIOS keyboard service delivers them.
#pragma once
#include <cstdint>

#include "screen/vpc/host.h"

namespace bw::present::pckey {

inline constexpr vpc::KeyPress kBreak{0, 0};  // Ctrl-Break
inline constexpr vpc::KeyPress kEnter{13, 0x1C};
inline constexpr vpc::KeyPress kBackspace{8, 0x0E};
inline constexpr vpc::KeyPress kTab{9, 0x0F};
inline constexpr vpc::KeyPress kEscape{27, 0x01};

// Keys without a character: code 0 and these scan codes.
inline constexpr vpc::KeyPress kF1{0, 0x3B}, kF2{0, 0x3C}, kF3{0, 0x3D}, kF4{0, 0x3E}, kF5{0, 0x3F}, kF6{0, 0x40},
    kF7{0, 0x41}, kF8{0, 0x42}, kF9{0, 0x43}, kF10{0, 0x44}, kF11{0, 0x85}, kF12{0, 0x86};
inline constexpr vpc::KeyPress kHome{0, 0x47}, kUp{0, 0x48}, kPageUp{0, 0x49}, kLeft{0, 0x4B}, kRight{0, 0x4D},
    kEnd{0, 0x4F}, kDown{0, 0x50}, kPageDown{0, 0x51}, kInsert{0, 0x52}, kDelete{0, 0x53};

inline bool isBreak(vpc::KeyPress k) { return k.ch == 0 && k.scan == 0; }

}  // namespace bw::present::pckey
