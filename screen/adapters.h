// The display adapters the program draws for, named by the screen mode the
// surface is drawn in (the ISCR of the menu state, handed to PLOTB), and the
// colours each gives the roles on its screen.
#pragma once

namespace bw {

inline constexpr int kEgaScreen = 9;  // EGA: 640 x 350, 16 colours
inline constexpr int kCgaScreen = 2;  // CGA: 640 x 200, 2 colours
inline constexpr int kNoScreen = 4;   // neither: nothing is drawn

// The EGA palette indices the drawings use.
namespace ega {
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
}  // namespace ega

// The one colour the CGA screen draws in.
inline constexpr int kCgaForeground = 1;

// Prompts and surface lines: yellow on the EGA screen, the foreground on CGA.
constexpr int promptColour(int ISCR) { return ISCR == kEgaScreen ? ega::kYellow : kCgaForeground; }

}  // namespace bw
