// Transform set-up of a new grid, restoring the unfiltered grid, and the
// power spectrum.
#pragma once
#include <string>

namespace bw {

// Sets the engine's sizes, builds the cosine tables, clears WKIM and
// transforms WKGRID forward.
void SETUPFFT(int& MDROW, int& MDCOL, int& MDF, int& NTROW, int& NTCOL, int& NBIG, int NROW, int NCOL);

// Takes the power spectrum of the stored spectrum now in WKGRID and
// transforms it back: the unfiltered grid.
void PLTORG(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO,
            float YHI, const std::string& OUTFIL);

// PSPEC(1..NROW/2+1, 1..NCOL/2+1) = power of the spectrum in WKGRID, with the
// multiplicity factors 1 (corners), 2 (edges) and 4 (inside).
void POWER2D(int MDROW, int MDCOL, int NROW, int NCOL);

}  // namespace bw
