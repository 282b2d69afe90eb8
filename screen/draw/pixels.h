// The drawing primitives of the graphics screen. Coordinates are pixel
// column and row from 0 at the top left, rows growing downwards.
#pragma once

namespace bw {

// The pixel-write function of the BIOS video service in the high byte of AX.
inline constexpr int kPixelRequest = 0x0C00;

// Sets pixel (IX, IY) in colour ICOL; a negative ICOL is a whole pixel
// request -(3072 + c). Clipped to PLOTST's right and top limits; pixels at a
// negative column or below the screen are ignored as well.
void PIX(int IX, int IY, int ICOL);

// A solid Bresenham line from (IX1, IY1) to (IX2, IY2), both ends included.
void LIN(int IX1, int IY1, int IX2, int IY2, int ICOL);

// The one-pixel outline of the rectangle with corners (IX1, IY1) top left and
// (IX2, IY2) bottom right; each corner is plotted by both of its edges.
void BOX(int IX1, int IY1, int IX2, int IY2, int ICOL);

}  // namespace bw
