#pragma once
#include <string>

namespace bw {

// Menu choice A: rejects the trends of a range of azimuths (a pie slice).
void AZFILT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
            float YHI, int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

}  // namespace bw
