/*
 * Draws and erases characters through the video interrupt. The cursor position is kept by the
 * virtual PC, so TEXT and OUTCH ask for it first, and because writing a character does not move
 * the cursor, they advance it themselves.
 */
#include <cstdint>

#include "screen/screen.h"

namespace bw {

namespace {

constexpr std::int32_t kVideo = 0x10;

void readCursor(Screen& scr, int& col, int& row) {
  std::int32_t ax = 0x0300, bx = 0, cx = 0, dx = 0;
  scr.SINTRW(ax, bx, cx, dx, kVideo);
  row = (dx >> 8) & 0xFF;
  col = dx & 0xFF;
}

void setCursor(Screen& scr, int col, int row) { scr.SINTWO(0x0200, 0, 0, (row & 0xFF) << 8 | (col & 0xFF), kVideo); }

void writeChar(Screen& scr, std::uint8_t ch, int attr, int count) {
  scr.SINTWO(0x0900 | ch, attr & 0xFF, count, 0, kVideo);
}

// The background takes the high four bits: colour 14 on background 1 gives 30, or 0x1E.
int attribute(int colour, int background) { return 16 * background + colour; }

}  // namespace

void Screen::TEXT(std::string_view STR, int ICOL, int IBKG) {
  int col = 0, row = 0;
  readCursor(*this, col, row);
  const int attr = attribute(ICOL, IBKG);
  for (std::size_t k = 0; k < STR.size() && k < 80 && STR[k] != '|'; ++k) {
    writeChar(*this, static_cast<std::uint8_t>(STR[k]), attr, 1);
    setCursor(*this, ++col, row);
  }
}

void Screen::OUTCH(char CH, int ICOL) {
  int col = 0, row = 0;
  readCursor(*this, col, row);
  const int attr = attribute(ICOL, TXTST.IBACK);
  const auto code = static_cast<std::uint8_t>(CH);
  const auto glyph = static_cast<std::uint8_t>(TXTST.ICURCH);
  if (code == 13) {
    writeChar(*this, ' ', attr, 1);
  } else if (code == glyph) {
    // The glyph's own code draws it without advancing, which is how INPUTC first shows the cursor.
    writeChar(*this, glyph, attr, 1);
  } else if (code == 8) {
    // At column 0 there is no cell to step back to; the cursor stays.
    writeChar(*this, ' ', attr, 1);
    // The old cell was wiped before this move; otherwise its cursor glyph would stay behind.
    if (col > 0) setCursor(*this, --col, row);
    writeChar(*this, ' ', attr, 1);
    writeChar(*this, glyph, attr, 1);
  } else {
    writeChar(*this, code, attr, 1);
    setCursor(*this, ++col, row);
    writeChar(*this, glyph, attr, 1);
  }
}

void Screen::CBLANK(int IC1, int IR1, int IC2, int IR2, int IBKG) {
  if (IR2 != 0) {
    for (int row = IR1; row <= IR2; ++row) {
      setCursor(*this, IC1, row);
      if (IC2 >= IC1) writeChar(*this, ' ', 16 * IBKG, IC2 - IC1 + 1);
    }
  }
  // This runs even when nothing was blanked, so a call with IR2 of 0 serves as a plain cursor
  // move.
  setCursor(*this, IC1, IR1);
}

}  // namespace bw
