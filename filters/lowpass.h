#pragma once
#include <string>

namespace bw {

// Menu choice L: asks for the cutoff wavelength and low-pass filters.
void LOPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
           float YHI, int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

// Butterworth low-pass weighting, factor sqrt(1 / (1 + r^(NBORD*NBORD))).
void LOPAS2D(int MDROW, int MDCOL, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX);

}  // namespace bw
