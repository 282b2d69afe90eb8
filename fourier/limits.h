// The largest magnitude a grid value may have in a grid file, and so the
// largest value any operation may leave in the workspace or the power
// spectrum: every file the program writes must read back.
#pragma once

#include "fourier/blocks.h"

namespace bw {

inline constexpr float kLargestValue = 1.0e18f;

// The largest entry of a power spectrum that reading a grid may give: a
// little below kLargestValue, so that rounding in the transforms cannot
// carry a spectrum written with W over it.
inline constexpr float kLargestPower = 0.99e18f;

// The largest entry a filter may give: below kLargestPower, so that its grid,
// written and read back, gives a spectrum that is taken again.
inline constexpr float kLargestFilteredPower = 0.98e18f;

// Whether the spectrum in w (a WKGRID), its power spectrum as POWER2D would
// take it (at most kLargestFilteredPower), and the grid its inverse
// transform gives (at most kLargestValue) stay within those limits. The
// grid is bounded by the sum of the magnitudes of all elements, which bounds
// every partial sum of the transform too.
bool spectrumFitsFiles(const Wkgrid& w, int NROW, int NCOL);

// The power spectrum entry of element (i, j) of the spectrum in re, im, as
// POWER2D takes it, for a grid of NROW by NCOL.
float powerOf(float re, float im, int i, int j, int NROW, int NCOL);

}  // namespace bw
