#pragma once
#include <string>

namespace bw {

// Menu choice C: asks for a height and continues the field up or down.
void CONTSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
             float YHI, const std::string& OUTFIL);

// Multiplies the spectrum by exp(-2 pi H |k| / DX).
void CONT2D(int MDROW, int MDCOL, int NROW, int NCOL, float H, float DX);

}  // namespace bw
