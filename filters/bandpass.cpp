// Menu choice B: the band-pass filter, the low-pass weighting at the minimum
// wavelength followed by the high-pass weighting at the maximum.
#include "filters/filters.h"

namespace bw {

// NBORD, FLO and FHI are the caller's own variables and keep what is set here: 4, and the cutoff
// of the high-pass step in both others. The unnamed parameters are not used.
void Filters::BPASS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int& NBORD,
                    float& FLO, float& FHI, const std::string&) {
  NBORD = 4;
  const float DX = 1.0f;
  // The prompts are passed in the order maximum, then minimum.
  const Band band = readBand(
      "BPASS",
      "(//15X,'The bandpass filter saves wavelengths in a       '/9X,'specified range.  First, enter the maximum "
      "wavelength (in   '/9X,'grid units) that will survive filtering.  For example, if   '/9X,'your grid points "
      "are spaced 1 km apart, and you want to     '/9X,'remove the contribution of wavelengths greater than 8 "
      "km,   '/9X,'specify 8.  Wavelengths of 8 km will then be attenuated to  '/9X,'50% of their original "
      "value, longer wavelengths rapidly set '/9X,'to zero, and shorter wavelengths preserved.'//30X)",
      "(//15X,'Now, enter the minimum wavelength (in grid units)'/9X,'that will survive filtering.  Shorter "
      "wavelengths will be'/9X,'removed and longer wavelengths, up to the previously spec-'/9X,'ified limit, will "
      "be preserved.',//30X)",
      "(//15X,'Your cutoff must be greater than zero, try again')");
  // Wavelengths become frequencies in cycles per grid unit, so the order turns round: a maximum of
  // 8 gives 0.125 and a minimum of 2 gives 0.5.
  const float longest = 1.0f / band.WMAX;
  const float shortest = 1.0f / band.WMIN;
  CLS();
  show("(////15X,'I filter the data, you wait.')");
  // Both steps share FLO and FHI, so they must be set anew before each call.
  FLO = FHI = shortest;
  LOPAS2D(MDROW, MDCOL, NROW, NCOL, NBORD, FLO, FHI, DX);
  FLO = FHI = longest;
  HIPAS2D(MDROW, MDCOL, NROW, NCOL, NBORD, FLO, FHI, DX);
  CLS();
  show(
      "(////15X,'The band passed wavelengths are saved,'/15X,'I now do the inverse transform on the data, you "
      "wait.'//)");
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
  CLS();
}

}  // namespace bw
