#pragma once
#include <string>

namespace bw {

// Menu choice B: keeps the wavelengths between a minimum and a maximum.
void BPASS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
           float YHI, int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

}  // namespace bw
