// Menu choice R: the band-rejection filter, whose factor is the sum of a
// low-pass factor at the maximum and a high-pass factor at the minimum
// wavelength of the band.
#include "filters/notch.h"

#include "filters/butterworth.h"
#include "filters/dialogue.h"
#include "menu/console/console.h"

namespace bw {

namespace {

constexpr int kExponent = 16;

// W = sqrt(1 / (1 + r1^16)) + sqrt(1 - 1 / (1 + r2^16)), where r1 is the
// element's wavenumber over FLO and r2 over FHI (grid interval 1). Up to
// about sqrt(2) inside a band narrow compared with the transitions.
void notchWeighting(int NROW, int NCOL, float FLO, float FHI) {
  const float AX1 = static_cast<float>(NROW) * FLO;
  const float AY1 = static_cast<float>(NCOL) * FLO;
  const float AX2 = static_cast<float>(NROW) * FHI;
  const float AY2 = static_cast<float>(NCOL) * FHI;
  spectrum::butterworthWalk(NROW, NCOL, [=](int p, int q) {
    const float x = static_cast<float>(p);
    const float y = static_cast<float>(q);
    const float r1 = spectrum::radius(x / AX1, y / AY1);
    const float r2 = spectrum::radius(x / AX2, y / AY2);
    return lowPassFactor(r1, kExponent) + highPassFactor(r2, kExponent);
  });
}

}  // namespace

void NOTCH(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int& NBORD,
           float& FLO, float& FHI, const std::string&) {
  const Band band = readBand(
      "NOTCH",
      "(//15X,'The band rejection filter rejects wavelengths in a'/9X,'specified range.  First, enter the maximum "
      "wavelength (in   '/9X,'grid units) that will be rejected by the filter.  For       '/9X,'example, if your "
      "grid points are spaced 1 km apart, and you '/9X,'want to remove the contribution of wavelengths less than "
      "8  '/9X,'km, specify 8.  Wavelengths of 8 km will then be attenuated '/9X,'to 50% of their original value, "
      "shorter wavelengths down to '/9X,'your specified minimum will be rapidly set to zero, and the '/9X,'rest "
      "preserved.                                 '//30X)",
      "(//15X,'Now, enter the minimum wavelength (in grid units)'/9X,'to be removed by the band rejection filter.  "
      "As before,    '/9X,'these will be set to 50% of their original value, and      '/9X,'shorter wavelengths "
      "preserved.',//30X)",
      "(//15X,'Your cutoff must be greater than zero, try again.')");
  FLO = 1.0f / band.WMAX;
  FHI = 1.0f / band.WMIN;
  CLS();
  show("(////15X,'I filter the data, you wait.')");
  NBORD = 4;
  notchWeighting(NROW, NCOL, FLO, FHI);
  CLS();
  show(
      "(////15X,'The rejected wavelengths are history,'/15X,'I now do the inverse transform on the data, you "
      "wait.'//)");
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
}

}  // namespace bw
