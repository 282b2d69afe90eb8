// The drawing layer of the graphics screen: pixels, lines and boxes, and
// numbers and labels over the character-cell routines. Pixel coordinates
// are column and row from 0 at the top left, rows growing downwards.
#pragma once
#include <cstdint>
#include <string_view>

#include "screen/draw/plotst.h"
#include "screen/screen.h"

namespace bw {

// The pixel-write function of the BIOS video service in the high byte of AX.
inline constexpr int kPixelRequest = 0x0C00;

// Room NUMSUB needs: sign, digits, point, nine decimals and an exponent.
inline constexpr int kNumberChars = 20;

// Converts X to text with NDEC decimals (0 to 9; truncated, not rounded;
// exponent form outside 0.0001..10000) into STR, which must hold
// kNumberChars characters; NCH gets the length. STR beyond NCH is untouched.
void NUMSUB(float X, int NDEC, char* STR, std::int16_t& NCH);

class Drawing : public virtual Screen {
 public:
  Plotst PLOTST{};

  // Sets pixel (IX, IY) in colour ICOL; a negative ICOL is a whole pixel
  // request -(3072 + c). Clipped to PLOTST's right and top limits; pixels at a
  // negative column or below the screen are ignored as well.
  void PIX(int IX, int IY, int ICOL);

  // A solid Bresenham line from (IX1, IY1) to (IX2, IY2), both ends included.
  void LIN(int IX1, int IY1, int IX2, int IY2, int ICOL);

  // The one-pixel outline of the rectangle with corners (IX1, IY1) top left and
  // (IX2, IY2) bottom right; each corner is plotted by both of its edges.
  void BOX(int IX1, int IY1, int IX2, int IY2, int ICOL);

  // Moves the text cursor to column ICOL, row IROW.
  void CURSET(int ICOL, int IROW);

  // Blanks columns IC1..IC2 of rows IR1..IR2 in the current background.
  void BLANK(int IC1, int IR1, int IC2, int IR2);

  // Writes X with NDEC decimals at the cursor in colour ICOL.
  void ROUT(float X, int NDEC, int ICOL);

  // Writes the bar-ended LABEL at (ICOL, IROW), then X with NDEC decimals.
  void OUTPUT(int ICOL, int IROW, std::string_view LABEL, float X, int NDEC, int ICOLOR);
};

}  // namespace bw
