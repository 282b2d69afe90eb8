#include <cstdlib>

#include "screen/draw/drawing.h"

namespace bw {

namespace {

constexpr int kVideo = 0x10;
// The BIOS takes column and row as 16-bit registers; anything past this
// would wrap around onto the screen instead of falling off it.
constexpr int kLargestRow = 0x7FFF;

}  // namespace

void Drawing::PIX(int IX, int IY, int ICOL) {
  if (IY < PLOTST.IYCLP || IX > PLOTST.IXCLP) return;
  // Left of the screen, or so far below it that the register would wrap;
  // rows just below the last one are ignored by the adapter itself.
  if (IX < 0 || IY > kLargestRow) return;
  const int request = ICOL >= 0 ? kPixelRequest + ICOL : -ICOL;
  SINTWO(request, 0, IX, IY, kVideo);
}

void Drawing::LIN(int IX1, int IY1, int IX2, int IY2, int ICOL) {
  int x = IX1, y = IY1;
  const int dx = IX2 - x, dy = IY2 - y;
  const int sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
  const int a = std::abs(dx), b = std::abs(dy);
  // The straight step follows the major axis; ties step along the columns.
  const bool rowsMajor = a < b;
  const int straightX = rowsMajor ? 0 : sx, straightY = rowsMajor ? sy : 0;
  const int major = rowsMajor ? b : a, minor = rowsMajor ? a : b;
  int e = 2 * minor - major;
  const int i1 = 2 * minor, i2 = 2 * minor - 2 * major;
  const int request = -(kPixelRequest + ICOL);
  for (int k = 0; k <= major; ++k) {
    PIX(x, y, request);
    if (e < 0) {
      x += straightX;
      y += straightY;
      e += i1;
    } else {
      x += sx;
      y += sy;
      e += i2;
    }
  }
}

void Drawing::BOX(int IX1, int IY1, int IX2, int IY2, int ICOL) {
  const int request = -(kPixelRequest + ICOL);
  for (int x = IX1; x <= IX2; ++x) PIX(x, IY1, request);
  if (IY2 == IY1) return;
  for (int y = IY1; y <= IY2; ++y) PIX(IX2, y, request);
  for (int x = IX2; x >= IX1; --x) PIX(x, IY2, request);
  for (int y = IY2; y >= IY1; --y) PIX(IX1, y, request);
}

}  // namespace bw
