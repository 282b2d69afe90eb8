#pragma once
#include <string>

namespace bw {

// Asks for the order of the vertical derivative: 1, 2 or 3.
void WCHDERIV(int& IDERIV);

// Menu choice V: the vertical derivative of order IDERIV. False when it is
// refused because its power spectrum or its grid would pass the largest
// value a grid file may hold; WKGRID then holds the spectrum it was given
// and PSPEC is unchanged.
bool SVDSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
            float YHI, int IDERIV, const std::string& OUTFIL);

// Multiplies the spectrum by (2 pi |k| / DX)^NORD.
void VDRV2D(int MDROW, int MDCOL, int NROW, int NCOL, int NORD, float DX);

}  // namespace bw
