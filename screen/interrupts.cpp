/*
 * Routes software interrupts to the virtual PC. Both entry points cut their arguments to 16 bits
 * and pack them into one Registers, dispatch picks the service by interrupt number, and the
 * service picks the function by AH. Results go back into the same Registers, which SINTRW copies
 * out and SINTWO discards. Unhandled interrupts and functions leave the registers as they came.
 */
#include "screen/screen.h"

namespace bw {

namespace {

struct Registers {
  std::uint16_t ax, bx, cx, dx;
};

std::uint8_t hi(std::uint16_t r) { return static_cast<std::uint8_t>(r >> 8); }
std::uint8_t lo(std::uint16_t r) { return static_cast<std::uint8_t>(r & 0xFF); }

// INT 10h, the video services the program uses.
void video(vpc::Machine& pc, Registers& r) {
  switch (hi(r.ax)) {
    case 0x00: pc.setMode(lo(r.ax)); break;
    case 0x02: pc.setCursor(hi(r.dx), lo(r.dx)); break;
    case 0x03:
      // Row goes in DH and column in DL, so row 5, column 10 gives 0x050A; the mask keeps a large
      // column from spilling into the row.
      r.dx = static_cast<std::uint16_t>(pc.cursorRow() << 8 | (pc.cursorCol() & 0xFF));
      r.cx = 0x0607;  // the usual underline cursor shape
      break;
    case 0x09: pc.writeCharAttr(lo(r.ax), lo(r.bx), r.cx); break;
    // Sign extension turns 0xFFFF into -1, which writePixel rejects as off the screen instead of
    // taking it for 65535.
    case 0x0C: pc.writePixel(static_cast<std::int16_t>(r.cx), static_cast<std::int16_t>(r.dx), lo(r.ax)); break;
    case 0x0F:
      r.ax = static_cast<std::uint16_t>(vpc::kTextCols << 8 | pc.mode());
      r.bx = static_cast<std::uint16_t>(r.bx & 0x00FF);  // BH = active page 0
      break;
    case 0x10:
      // BL selects the palette entry and BH holds the colour; requests for entries other than 0
      // are ignored.
      if (lo(r.ax) == 0x00 && lo(r.bx) == 0) pc.setPalette0(hi(r.bx));
      break;
    default: break;
  }
}

// INT 16h, the keyboard.
void keyboard(vpc::Machine& pc, Registers& r) {
  if (hi(r.ax) == 0x00) {
    const vpc::KeyPress k = pc.readKey();
    r.ax = static_cast<std::uint16_t>(k.scan << 8 | k.ch);
  }
}

// INT 21h, DOS; only character output is used.
void dos(vpc::Machine& pc, Registers& r) {
  if (hi(r.ax) == 0x02) pc.dosCharOut(lo(r.dx));
}

void dispatch(vpc::Machine& pc, Registers& r, std::int32_t intno) {
  switch (intno & 0xFF) {
    case 0x10: video(pc, r); break;
    case 0x16: keyboard(pc, r); break;
    case 0x21: dos(pc, r); break;
    default: break;
  }
}

std::uint16_t low16(std::int32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }

void storeLow16(std::int32_t& arg, std::uint16_t value) {
  // An argument of 0x00120300 given the value 0x1234 becomes 0x00121234.
  arg = static_cast<std::int32_t>((static_cast<std::uint32_t>(arg) & 0xFFFF0000u) | value);
}

}  // namespace

void Screen::SINTWO(std::int32_t IAX, std::int32_t IBX, std::int32_t ICX, std::int32_t IDX, std::int32_t INTNO) {
  Registers r{low16(IAX), low16(IBX), low16(ICX), low16(IDX)};
  dispatch(pc, r, INTNO);
}

void Screen::SINTRW(std::int32_t& IAX, std::int32_t& IBX, std::int32_t& ICX, std::int32_t& IDX, std::int32_t INTNO) {
  Registers r{low16(IAX), low16(IBX), low16(ICX), low16(IDX)};
  dispatch(pc, r, INTNO);
  storeLow16(IAX, r.ax);
  storeLow16(IBX, r.bx);
  storeLow16(ICX, r.cx);
  storeLow16(IDX, r.dx);
}

}  // namespace bw
