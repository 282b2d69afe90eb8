// Menu choice R: the band-rejection filter, whose factor is the sum of a
// low-pass factor at the maximum and a high-pass factor at the minimum
// wavelength of the band.
#include "filters/filters.h"

namespace bw {

namespace {

constexpr int kExponent = 16;

// W = sqrt(1 / (1 + r1^16)) + sqrt(1 - 1 / (1 + r2^16)), where r1 is the
// element's wavenumber over FLO and r2 over FHI (grid interval 1). Up to
// about sqrt(2) inside a band narrow compared with the transitions.
void notchWeighting(Filters& f, int NROW, int NCOL, float FLO, float FHI) {
  const float rows = static_cast<float>(NROW);
  const float cols = static_cast<float>(NCOL);
  const Butterworth terms[] = {{Response::LowPass, rows * FLO, cols * FLO},
                               {Response::HighPass, rows * FHI, cols * FHI}};
  f.butterworthWeighting(NROW, NCOL, kExponent, terms, 2);
}

}  // namespace

void Filters::NOTCH(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int& NBORD,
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
  notchWeighting(*this, NROW, NCOL, FLO, FHI);
  CLS();
  show(
      "(////15X,'The rejected wavelengths are history,'/15X,'I now do the inverse transform on the data, you "
      "wait.'//)");
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
}

}  // namespace bw
