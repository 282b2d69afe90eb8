#pragma once
#include <string>

namespace bw {

// Menu choice R: rejects the wavelengths between a minimum and a maximum.
void NOTCH(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
           float YHI, int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

}  // namespace bw
