// The walks over the spectrum in WKGRID shared by the weightings. A weighting
// multiplies the elements of non-negative second-index wavenumber by a real
// factor and rebuilds the others as the conjugates of their mirrors, so the
// spectrum stays that of a real grid and its inverse transform is real.
//
// Element (i, j) with i <= NROW/2 + 1 and j <= NCOL/2 + 1 has the wavenumber
// u = (i - 1)/NROW, v = (j - 1)/NCOL cycles per grid interval; element
// NROW + 2 - i (NCOL + 2 - j) carries the negative of the same wavenumber.
// The walks assume valid grid sizes (powers of two, 4 to 64) and allocate
// nothing.
#pragma once
#include <cmath>

#include "fourier/blocks.h"
#include "fourier/constants.h"

namespace bw::spectrum {

// 2 pi as the continuation and derivative operators take it.
inline constexpr float kTwoPi = kTwoPiOperators;

// Multiplies both parts of element (i, j) by w.
inline void scale(Wkgrid& g, int i, int j, float w) {
  g.WKRE(i, j) *= w;
  g.WKIM(i, j) *= w;
}

// Element (ti, tj) becomes the complex conjugate of element (fi, fj).
inline void conjugate(Wkgrid& g, int ti, int tj, int fi, int fj) {
  g.WKRE(ti, tj) = g.WKRE(fi, fj);
  g.WKIM(ti, tj) = -g.WKIM(fi, fj);
}

// A real raised to a whole power n >= 0 by repeated squaring, in 4-byte reals
// (std::pow would work in double). Zero to any positive power is zero.
inline float realPower(float x, int n) {
  float result = 1.0f;
  for (; n > 0; n >>= 1, x *= x)
    if (n & 1) result *= x;
  return result;
}

// The walk of continuation and the derivatives, whose factor depends on the
// radial wavenumber alone: factor(k), k = |k| = sqrt(u^2 + v^2) in cycles per
// grid interval. Every element of second index up to NCOL/2 + 1 is
// multiplied by the factor of its own wavenumber (rows beyond NROW/2 + 1 by
// that of their mirror row); every element beyond is replaced by the
// conjugate of its mirror.
template <class Factor>
void radialWalk(Wkgrid& g, int NROW, int NCOL, Factor factor) {
  const int NX2 = NROW / 2;
  const int NY2 = NCOL / 2;
  const float rows = static_cast<float>(NROW);
  const float cols = static_cast<float>(NCOL);
  for (int j = 1; j <= NY2 + 1; ++j) scale(g, 1, j, factor(static_cast<float>(j - 1) / cols));
  for (int i = 2; i <= NX2; ++i) {
    const float u = static_cast<float>(i - 1) / rows;
    for (int j = 1; j <= NY2 + 1; ++j) {
      const float v = static_cast<float>(j - 1) / cols;
      const float f = factor(std::sqrt(u * u + v * v));
      scale(g, i, j, f);
      scale(g, NROW + 2 - i, j, f);
    }
  }
  const float uTop = static_cast<float>(NX2) / rows;
  for (int j = 1; j <= NY2 + 1; ++j) {
    const float v = static_cast<float>(j - 1) / cols;
    scale(g, NX2 + 1, j, factor(std::sqrt(uTop * uTop + v * v)));
  }
  for (int i = 2; i <= NROW; ++i)
    for (int j = 2; j <= NY2; ++j) conjugate(g, NROW + 2 - i, NCOL + 2 - j, i, j);
  for (int j = 2; j <= NY2; ++j) conjugate(g, 1, NCOL + 2 - j, 1, j);
}

}  // namespace bw::spectrum
