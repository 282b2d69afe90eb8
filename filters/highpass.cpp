// Menu choice H: the Butterworth high-pass filter.
#include "filters/filters.h"

namespace bw {

// Expects the spectrum in WKGRID and leaves the filtered grid there. NBORD, FLO and FHI are
// outputs: whatever the caller passes in is overwritten.
void Filters::HIPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int& NBORD,
                    float& FLO, float& FHI, const std::string&) {
  NBORD = 4;
  const float DX = 1.0f;
  const float CUTOFF = readCutoff(
      "HIPAS",
      "(///15X,'The high pass filtering option requires you to   '/9X,'choose the wavelength whose amplitude will "
      "be reduced to 50%'/9X,'of its original value after filtering.  Shorter wavelengths '/9X,'(higher "
      "frequencies) will be preserved, longer wavelengths  '/9X,'will be rapidly reduced to zero.  Specify a "
      "wavelength in   '/9X,'your grid units.  For example, if your grid points are      '/9X,'separated by .5 "
      "km and you want to remove components with   '/9X,'wavelengths greater than 4 km (8 grid units), specify 8 "
      "as  '/9X,'the cutoff.'//30X)");
  // One cutoff for both indices makes the filter treat all directions alike. A cutoff of 8 gives
  // 0.125; with NROW = 64 the scale AX is 8, so along the first index p = 8 has r = 1, and p = 4
  // has r = 0.5 and a factor of about 0.004.
  FLO = FHI = 1.0f / CUTOFF;
  CLS();
  HIPAS2D(MDROW, MDCOL, NROW, NCOL, NBORD, FLO, FHI, DX);
  CLS();
  show("(////15X,'The short wavelengths are saved,'/15X,'I now do the inverse transform on the data, you wait.'//)");
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
}

// w(r) = sqrt(1 - 1 / (1 + r^(NBORD*NBORD))), r as for the low-pass weighting.
void Filters::HIPAS2D(int, int, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX) {
  butterworthWeighting(NROW, NCOL, NBORD, FLO, FHI, DX, Response::HighPass);
}

}  // namespace bw
