// Numbers and labels on the graphics screen, over the character-cell routines.
#pragma once
#include <cstdint>
#include <string_view>

namespace bw {

// Room NUMSUB needs: sign, digits, point, nine decimals and an exponent.
inline constexpr int kNumberChars = 20;

// Moves the text cursor to column ICOL, row IROW.
void CURSET(int ICOL, int IROW);

// Blanks columns IC1..IC2 of rows IR1..IR2 in the current background.
void BLANK(int IC1, int IR1, int IC2, int IR2);

// Converts X to text with NDEC decimals (0 to 9; truncated, not rounded;
// exponent form outside 0.0001..10000) into STR, which must hold
// kNumberChars characters; NCH gets the length. STR beyond NCH is untouched.
void NUMSUB(float X, int NDEC, char* STR, std::int16_t& NCH);

// Writes X with NDEC decimals at the cursor in colour ICOL.
void ROUT(float X, int NDEC, int ICOL);

// Writes the bar-ended LABEL at (ICOL, IROW), then X with NDEC decimals.
void OUTPUT(int ICOL, int IROW, std::string_view LABEL, float X, int NDEC, int ICOLOR);

}  // namespace bw
