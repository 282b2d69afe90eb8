// The one- and two-dimensional transforms.
//
// Conventions, on which every filter relies:
//   forward (IS = -1): X(k) = 1/N * sum_n x(n) exp(-2 pi i n k / N)
//   inverse (IS = +1): x(n) =       sum_k X(k) exp(+2 pi i n k / N)
// so the 1/N sits on the forward transform and forward then inverse returns
// the data. Element k + 1 holds wavenumber k; element 1 is the mean, element
// N/2 + 1 the highest wavenumber (half a cycle per grid interval), and
// elements i and N + 2 - i carry +k and -k of the same wavenumber.
// Example, N = 8, x(n) = cos(2 pi n / 8): forward gives 0.5 in elements 2
// and 8, zero elsewhere; x(n) = sin(2 pi n / 8) gives -0.5i in element 2 and
// +0.5i in element 8.
//
// In two dimensions element (k + 1, l + 1) of WKGRID holds k cycles across
// the NROW rows and l cycles across the NCOL columns: for i <= NROW/2 + 1 and
// j <= NCOL/2 + 1 its wavenumber is u = (i - 1)/NROW, v = (j - 1)/NCOL cycles
// per grid interval. The forward transform divides by NROW * NCOL.
//
// Lengths are powers of two from 4 to 64; nothing here checks them (sizes are
// refused where a grid enters the program).
#pragma once

namespace bw {

// Fills T(1..NT) with cos(2*pi*(i-1)/N) for an N-point transform, NT = N/4 + 1:
// the quarter wave from 0 to pi/2 from which the transform takes its twiddles.
void COSTAB(float* T, int LT, int NT);

// In-place radix-2 transform of XR + i XI, elements 1..N (arrays from index 0).
// IS = -1 forward (divides by N), +1 inverse. NT is set to N/4 + 1. T is the
// table COSTAB filled for this N. No trigonometric call, no allocation.
void FFT1D(int IS, float* XR, float* XI, int LV, int N, const float* T, int LT, int& NT);

}  // namespace bw
