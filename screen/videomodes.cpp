/*
 * Translates the program's screen modes into BIOS mode switches. SCRN records the background and
 * cursor glyph in TXTST, then SETMOD saves the starting mode on its first call, switches, and does
 * the extra work for text and EGA screens.
 */
#include <cstdint>
#include <iterator>

#include "screen/adapters.h"
#include "screen/screen.h"

namespace bw {

namespace {

constexpr std::int32_t kVideo = 0x10;
constexpr std::int32_t kDos = 0x21;

// Screen mode number (index) to BIOS video mode.
constexpr int kBiosMode[] = {
    3,   // 0 text
    4,   // 1
    6,   // 2 CGA answer: 640 x 200, 2 colours
    8,   // 3
    9,   // 4
    10,  // 5
    11,  // 6
    13,  // 7
    14,  // 8
    16,  // 9 EGA answer: 640 x 350, 16 colours
};

void dosOut(Screen& scr, char c) { scr.SINTWO(0x0200, 0, 0, static_cast<unsigned char>(c), kDos); }

}  // namespace

void Screen::SCRN(int MODE, int IPAL, int IBKG) {
  TXTST.IBACK = static_cast<std::int16_t>(IBKG);
  TXTST.ICURCH = MODE == kCgaScreen ? 22 : 219;
  // Mode numbers not matched below fall back to BIOS text mode 3.
  int bios = 3;
  if (MODE == 64 || MODE == 33 || MODE == 32)
    bios = MODE;
  else if (MODE >= 0 && MODE < static_cast<int>(std::size(kBiosMode)))
    bios = kBiosMode[MODE];
  SETMOD(MODE, IPAL, IBKG, bios);
}

void Screen::SETMOD(int MODE, int IPAL, int IBKG, int IBIOS) {
  if (savedMode_.firstCall) {
    std::int32_t ax = 0x0F00, bx = 0, cx = 0, dx = 0;
    // The query must come before the first switch, or the starting mode would be lost.
    SINTRW(ax, bx, cx, dx, kVideo);
    savedMode_.mode = (ax & 0xFFFF) % 256;
    savedMode_.firstCall = false;
  }
  if (MODE == 0 && IBKG == 0 && IPAL == 0)
    SINTWO(savedMode_.mode & 0xFF, 0, 0, 0, kVideo);
  else
    SINTWO(IBIOS & 0xFFFF, 0, 0, 0, kVideo);
  if (MODE == 0) {
    // Sends ESC[40m, then ESC[2J: the black background is set first because clearing fills the
    // cells with the current attribute.
    for (char c : {'\x1b', '[', '4', '0', 'm', '\x1b', '[', '2', 'J'}) dosOut(*this, c);
    return;
  }
  if (MODE == kCgaScreen) return;
  if (MODE == kEgaScreen) SINTWO(0x1000, (IBKG & 0xFF) << 8, 0, 0, kVideo);
}

void Screen::CRSTYP(int ICH) { TXTST.ICURCH = static_cast<std::int16_t>(ICH); }

}  // namespace bw
