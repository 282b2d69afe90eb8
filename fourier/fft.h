// The one- and two-dimensional transforms.
#pragma once

namespace bw {

// Fills T(1..NT) with cos(2*pi*(i-1)/N) for an N-point transform, NT = N/4 + 1.
void COSTAB(float* T, int LT, int NT);

// In-place radix-2 transform of XR + i XI, elements 1..N (arrays from index 0).
// IS = -1 forward (divides by N), +1 inverse. NT is set to N/4 + 1.
void FFT1D(int IS, float* XR, float* XI, int LV, int N, const float* T, int LT, int& NT);

// Transforms the leading NROW by NCOL part of WKGRID in place: rows (along
// the second index) first, then columns, with its progress lines.
void FFT2D(int IS, int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG);

}  // namespace bw
