// The Butterworth weightings of the low-pass, high-pass, band-pass and
// band-rejection filters. Each element's factor depends on r, its wavenumber
// over the cutoff wavenumber, through r^n (n = NBORD * NBORD = 16):
//   low-pass   w = sqrt(1 / (1 + r^n)),     1 at r = 0, sqrt(0.5) at r = 1;
//   high-pass  w = sqrt(1 - 1 / (1 + r^n)), 0 at r = 0, sqrt(0.5) at r = 1.
// Beyond the range of 4-byte reals r^n is infinite, which still gives the
// limits 0 and 1, never inf/inf.
//
// The factors of the quadrant of non-negative wavenumbers are worked out
// first, a column at a time in loops the compiler turns into vector
// instructions (element by element the same arithmetic), and then walked
// over the spectrum.
#pragma once
#include <array>

namespace bw {

enum class Response { LowPass, HighPass };

// One weighting: the response and its cutoff scales. Element (p + 1, q + 1)
// has r = sqrt((p / AX)^2 + (q / AY)^2).
struct Butterworth {
  Response response;
  float AX, AY;
};

// Multiplies the spectrum in WKGRID by the sum of the factors of the given
// weightings (one or two), with exponent n. Assumes valid grid sizes
// (powers of two, 4 to 64); allocates nothing.
void butterworthWeighting(int NROW, int NCOL, int n, const Butterworth* terms, int count);

// The weighting of one response with the cutoffs of the low-pass and
// high-pass routines: FHI scales the first index, FLO the second.
inline void butterworthWeighting(int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX, Response response) {
  const Butterworth term{response, static_cast<float>(NROW) * FHI * DX, static_cast<float>(NCOL) * FLO * DX};
  butterworthWeighting(NROW, NCOL, NBORD * NBORD, &term, 1);
}

}  // namespace bw
