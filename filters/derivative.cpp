// Menu choice V: the first, second or third vertical derivative.
#include "filters/filters.h"

#include "filters/spectrum.h"
#include "fourier/limits.h"

namespace bw {

namespace {

// The confirmation shown for each order.
// clang-format off
constexpr Layout<> kCalculated[] = {
    "(////15X,'The first vertical derivative is calculated. ',/15X,'I now do the inverse transform, you wait.     "
    "         '//)",
    "(////15X,'The second vertical derivative is calculated.',/15X,'I now do the inverse transform, you wait.     "
    "         '//)",
    "(////15X,'The third vertical derivative is calculated.  '/15X,'I now do the inverse transform, you wait.     "
    "         '//)",
};
// clang-format on

constexpr std::string_view kOrderName[] = {"first", "second", "third"};

}  // namespace

// Only the first character decides: "2nd" and "25" both give order 2, while an empty answer stands
// as a blank and is refused. IDERIV is written only on acceptance, so it keeps its old value
// through refused tries.
void Filters::WCHDERIV(int& IDERIV) {
  while (true) {
    show(
        "(////19X,'You have the choice of the first, second or '/14X,'third vertical derivative.  Enhancement of "
        "high frequency'/14X,'components increases with the order of the derivative.   '//14X,'Enter the integer "
        "of your choice:     '///30X)");
    const std::string answer = readText("WCHDERIV", 30);
    const char first = answer.empty() ? ' ' : answer[0];
    if (first >= '1' && first <= '3') {
      IDERIV = first - '0';
      return;
    }
    CLS();
    show("(/////,24X,'That wasn''t 1, 2, or 3!'//)");
    STALL();
    CLS();
  }
}

bool Filters::SVDSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float,
                     int IDERIV, const std::string&) {
  const float DX = 1.0f;
  // An order other than 1 or 2 counts as 3, which keeps NORD - 1 within 0..2, the indices of
  // kOrderName and kCalculated.
  const int NORD = (IDERIV == 1 || IDERIV == 2) ? IDERIV : 3;
  CLS();
  // The copy has to be taken before VDRV2D, which weights in place and turns the mean to 0;
  // dividing the factors out again could not bring the mean back.
  const Wkgrid given = WKGRID;
  VDRV2D(MDROW, MDCOL, NROW, NCOL, NORD, DX);
  // Tested between the weighting and powerAndInverse: by then the elements have their final size,
  // but PSPEC and the grid are not yet made, so restoring WKGRID undoes everything.
  if (!spectrumFitsFiles(WKGRID, NROW, NCOL)) {
    WKGRID = given;
    show(
        "(////15X,'The ',A,' vertical derivative of these data is too large:'/15X,'its power spectrum would pass "
        "1E18, the most a grid file'/15X,'may hold.  Nothing is changed.')",
        kOrderName[NORD - 1]);
    STALL();
    return false;
  }
  show(kCalculated[NORD - 1]);
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
  return true;
}

// F = (2 pi |k| / DX)^NORD: the power of the product, 0 for the mean.
void Filters::VDRV2D(int, int, int NROW, int NCOL, int NORD, float DX) {
  // With DX = 1 an element at k = 0.5 has C * k of about 3.14, so orders 1, 2 and 3 multiply it by
  // about 3.14, 9.87 and 31.
  const float C = spectrum::kTwoPi / DX;
  spectrum::radialWalk(WKGRID, NROW, NCOL, [C, NORD](float k) { return spectrum::realPower(C * k, NORD); });
}

}  // namespace bw
