#pragma once
#include <string>

namespace bw {

// Menu choice H: asks for the cutoff wavelength and high-pass filters.
void HIPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
           float YHI, int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

// Butterworth high-pass weighting, factor sqrt(1 - 1 / (1 + r^(NBORD*NBORD))).
void HIPAS2D(int MDROW, int MDCOL, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX);

}  // namespace bw
