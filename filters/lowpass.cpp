// Menu choice L: the Butterworth low-pass filter.
#include "filters/filters.h"

namespace bw {

// The dialogue comes first and the weighting after it, so a refused cutoff leaves the spectrum as
// it was. NBORD, FLO and FHI go back to the caller with the values used.
void Filters::LOPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int& NBORD,
                    float& FLO, float& FHI, const std::string&) {
  NBORD = 4;
  const float DX = 1.0f;
  const float CUTOFF = readCutoff(
      "LOPAS",
      "(///15X,'The low pass filtering option requires you to   '/9X,'choose the wavelength whose amplitude will "
      "be reduced to 50%'/9X,'of its original value after filtering.  Shorter wavelengths '/9X,'(higher "
      "frequencies) will be rapidly reduced to zero, longer'/9X,'wavelengths will be preserved.  Specify a "
      "wavelength in your'/9X,'grid units.  For example, if your grid points are separated '/9X,'by .5 km and you "
      "want to remove components with wavelengths '/9X,'less than 4 km (8 grid units), specify 8 as the "
      "cutoff.'//30X)");
  // Wavelength becomes wavenumber, equal for both indices. A cutoff of 8 gives 0.125; with NROW =
  // 32 the scale AX is 4, so along the first index p = 2 has r = 0.5 and keeps nearly all its
  // size, while p = 8 has r = 2 and a factor of about 0.004.
  FLO = FHI = 1.0f / CUTOFF;
  CLS();
  LOPAS2D(MDROW, MDCOL, NROW, NCOL, NBORD, FLO, FHI, DX);
  CLS();
  show("(////15X,'The long wavelengths were passed,'/15X,'I now do the inverse transform on the data, you wait.'//)");
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
}

// w(r) = sqrt(1 / (1 + r^(NBORD*NBORD))), r = sqrt((u / (FHI*DX))^2 + (v / (FLO*DX))^2).
void Filters::LOPAS2D(int, int, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX) {
  butterworthWeighting(NROW, NCOL, NBORD, FLO, FHI, DX, Response::LowPass);
}

}  // namespace bw
