// The drawing primitives of the graphics screen. Coordinates are pixel
// column and row from 0 at the top left, rows growing downwards.
#pragma once

namespace bw {

// Sets pixel (IX, IY) in colour ICOL; a negative ICOL is a whole pixel
// request -(3072 + c). Clipped to PLOTST's right and top limits, and to the
// screen itself.
void PIX(int IX, int IY, int ICOL);

// A solid Bresenham line from (IX1, IY1) to (IX2, IY2), both ends included.
void LIN(int IX1, int IY1, int IX2, int IY2, int ICOL);

// The one-pixel outline of the rectangle with corners (IX1, IY1), (IX2, IY2).
void BOX(int IX1, int IY1, int IX2, int IY2, int ICOL);

}  // namespace bw
