// Menu choice C: upward and downward continuation.
#include "filters/filters.h"

#include <algorithm>
#include <cmath>

#include "filters/spectrum.h"
#include "fourier/limits.h"

namespace bw {

namespace {

// Downward continuation multiplies the short wavelengths by exp(2 pi |H| |k|),
// which soon turns rounding noise into enormous values and then overflows.
// The largest factor allowed, and the largest magnitude a continued spectrum
// element may reach: its power, up to four times its square in the power
// spectrum, then stays below the 1E18 that a grid file may hold, and the
// continued grid (at most the sum of 4096 elements) far below it.
constexpr double kLargestFactor = 1e30;
constexpr double kLargestElement = 4.9e8;
static_assert(4 * kLargestElement * kLargestElement < kLargestFilteredPower);

// The deepest downward continuation (a positive depth in grid intervals)
// that keeps every continued element of the spectrum now in WKGRID, and
// every factor, within those limits.
double deepestContinuation(Filters& f, int NROW, int NCOL) {
  const int NX2 = NROW / 2;
  const int NY2 = NCOL / 2;
  const double uTop = static_cast<double>(NX2) / NROW;
  const double vTop = static_cast<double>(NY2) / NCOL;
  double deepest = std::log(kLargestFactor) / (spectrum::kTwoPi * std::sqrt(uTop * uTop + vTop * vTop));
  for (int i = 1; i <= NROW; ++i)
    for (int j = 1; j <= NY2 + 1; ++j) {
      const double u = static_cast<double>(i <= NX2 + 1 ? i - 1 : NROW + 1 - i) / NROW;
      const double v = static_cast<double>(j - 1) / NCOL;
      const double k = std::sqrt(u * u + v * v);
      const double size = std::hypot(static_cast<double>(f.WKRE(i, j)), static_cast<double>(f.WKIM(i, j)));
      if (k == 0 || size == 0) continue;
      deepest = std::min(deepest, std::log(kLargestElement / size) / (spectrum::kTwoPi * k));
    }
  return std::max(deepest, 0.0);
}

// Reads heights until one is typed that the data can be continued to.
float readHeight(Filters& f, int NROW, int NCOL) {
  while (true) {
    f.CLS();
    f.show(
        "(////14X,'Enter the height you want to continue data to.'/9X,'The units of continuation are the grid "
        "units of your data. '/9X,'For example, if your grid points are spaced 0.5 km apart, '/9X,'and you want "
        "to calculate an upward continuation of 1 km, '/9X,'specify 2.  Positive numbers result in upward "
        "continuation,'/9X,'use a negative number for downward continuation.'//15X)");
    float H = 0;
    f.readFree("CONTSUB", 40, {&H});
    if (H >= 0) return H;
    const double deepest = deepestContinuation(f, NROW, NCOL);
    if (-static_cast<double>(H) <= deepest) return H;
    const float shown = 0.0f - static_cast<float>(std::floor(deepest * 100.0) / 100.0);  // never -0.00
    f.show(
        "(//15X,'Continuing that far down would blow up the data.'/15X,'These data go down to ',F6.2,' grid "
        "units at most, try again.')",
        shown);
    f.STALL();
  }
}

}  // namespace

void Filters::CONTSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float,
                      const std::string&) {
  const float H = readHeight(*this, NROW, NCOL);
  const float DX = 1.0f;
  CONT2D(MDROW, MDCOL, NROW, NCOL, H, DX);
  CLS();
  show(
      "(////15X,'transformed data continued to  ',F6.2,//15X,'I now do the inverse transform on those data, you "
      "wait.'//)",
      H);
  powerAndInverse(MDROW, MDCOL, NROW, NCOL, MDF, NBIG);
}

// F = exp(-2 pi H |k| / DX). The mean keeps the factor 1 for any height; an
// upward factor below the range of 4-byte reals is 0.
void Filters::CONT2D(int, int, int NROW, int NCOL, float H, float DX) {
  const float C = (H * -spectrum::kTwoPi) / DX;
  spectrum::radialWalk(WKGRID, NROW, NCOL, [C](float k) { return k == 0.0f ? 1.0f : std::exp(C * k); });
}

}  // namespace bw
