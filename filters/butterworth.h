// The Butterworth response factors shared by the low-pass, high-pass,
// band-pass and band-rejection filters. r is the element's wavenumber
// divided by the cutoff wavenumber, n the exponent (NBORD * NBORD = 16).
// Beyond the range of 4-byte reals r^n is infinite, which still gives the
// limits 0 and 1, never inf/inf.
#pragma once
#include <cmath>

#include "filters/spectrum.h"

namespace bw {

// Low-pass: w(r) = sqrt(1 / (1 + r^n)); 1 at r = 0, sqrt(0.5) at r = 1.
inline float lowPassFactor(float r, int n) { return std::sqrt(1.0f / (1.0f + spectrum::realPower(r, n))); }

// High-pass: w(r) = sqrt(1 - 1 / (1 + r^n)), the low-pass quotient taken
// from 1 before the root; 0 at r = 0, sqrt(0.5) at r = 1.
inline float highPassFactor(float r, int n) {
  return std::sqrt(1.0f - 1.0f / (1.0f + spectrum::realPower(r, n)));
}

// The Butterworth weighting of the spectrum in WKGRID with the given
// response: FHI scales the first index, FLO the second.
template <class Response>
void butterworthWeighting(int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX, Response response) {
  const int n = NBORD * NBORD;
  const float AX = static_cast<float>(NROW) * FHI * DX;
  const float AY = static_cast<float>(NCOL) * FLO * DX;
  spectrum::butterworthWalk(NROW, NCOL, [=](int p, int q) {
    return response(spectrum::radius(static_cast<float>(p) / AX, static_cast<float>(q) / AY), n);
  });
}

}  // namespace bw
