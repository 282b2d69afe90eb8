// The radially averaged power spectrum of a grid, and the depth of the
// sources estimated from its slope.
#pragma once
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "brackwen/progress.h"

namespace brackwen {

struct SpectrumBin {
  double k;      // mean radial wavenumber of the bin, cycles per map unit
  double power;  // mean power of its elements
  long count;    // elements in the bin
};

// The power of the grid's spectrum (plane removed, blanks filled, mirror
// edges) averaged over rings of one wavenumber step, from the first ring
// above zero up to the lower of the two highest wavenumbers; wavenumbers in
// cycles per map unit. Throws Error (ComputeFailed when every node is blank,
// NoMemory). Works on `threads` threads (0: as Treatment::threads).
std::vector<SpectrumBin> radialSpectrum(Grid g, const ProgressCallback& progress = {}, int threads = 0);

// The straight line ln P = a + b k fitted over the bins with k1 <= k <= k2,
// and the depth -b / (4 pi) with its standard error.
struct DepthFit {
  double a, b, sb;  // intercept, slope, standard error of the slope
  int points;
  double depth, sigma;
};
// Throws Error (ComputeFailed) when fewer than three bins fall in the band.
DepthFit fitDepth(const std::vector<SpectrumBin>& bins, double k1, double k2);

}  // namespace brackwen
