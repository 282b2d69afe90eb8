#include <cmath>

#include "fourier/engine.h"
#include "fourier/limits.h"

namespace bw {

namespace {

// How many wavenumbers of one sign an index of the quadrant stands for: the
// zero and the highest wavenumber only themselves, the others + and -.
float multiplicity(int index, int half) { return (index == 1 || index == half + 1) ? 1.0f : 2.0f; }

}  // namespace

float powerOf(float re, float im, int i, int j, int NROW, int NCOL) {
  const float p = im * im + re * re;
  return multiplicity(i, NROW / 2) * multiplicity(j, NCOL / 2) * p;
}

// PSPEC(i, j) = f * (WKIM(i, j)^2 + WKRE(i, j)^2) over the non-negative
// wavenumbers, f = 1 at the corners, 2 on the edges and 4 inside; the
// elements of negative wavenumber are taken to have the same power and are
// not read.
void Engine::POWER2D(int, int, int NROW, int NCOL) {
  const int nx2 = NROW / 2;
  const int ny2 = NCOL / 2;
  for (int j = 1; j <= ny2 + 1; ++j)
    for (int i = 1; i <= nx2 + 1; ++i) PSPEC(i, j) = powerOf(WKRE(i, j), WKIM(i, j), i, j, NROW, NCOL);
}

bool spectrumFitsFiles(const Wkgrid& w, int NROW, int NCOL) {
  double sum = 0;
  for (int j = 1; j <= NCOL; ++j)
    for (int i = 1; i <= NROW; ++i) {
      const double re = w.WKRE(i, j), im = w.WKIM(i, j);
      sum += std::sqrt(re * re + im * im);  // no overflow in double for 4-byte reals
    }
  if (!(sum <= kLargestValue)) return false;  // also a NaN or an infinity
  for (int j = 1; j <= NCOL / 2 + 1; ++j)
    for (int i = 1; i <= NROW / 2 + 1; ++i)
      if (!(powerOf(w.WKRE(i, j), w.WKIM(i, j), i, j, NROW, NCOL) <= kLargestFilteredPower)) return false;
  return true;
}

}  // namespace bw
