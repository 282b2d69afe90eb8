// The radially averaged power spectrum of a grid, and the depth of the
// sources estimated from its slope.
//
// The grid's best-fit plane is removed and its blanks filled; the grid
// itself (not an extension of it) is multiplied by a Tukey window, tapered
// over a quarter of each side, and transformed. The power of an element is
// |F|^2 / (rows cols sum w^2), F the transform of the windowed values: the
// window's loss of power is made good, so white noise of variance s^2 gives
// s^2 / (rows cols) at every wavenumber, as it would without a window.
#pragma once
#include <string>
#include <vector>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "brackwen/progress.h"

namespace brackwen {

struct SpectrumBin {
  double k;            // mean radial wavenumber of the ring, cycles per map unit (per metre on a geographic grid)
  double power;        // mean power of its elements
  long count;          // elements in the ring (over the whole plane of wavenumbers)
  double independent;  // of which independent: conjugate pairs counted once, the window's correlation of
                       // neighbouring elements taken out; the variance of ln power is about 1 / independent
};

// The power of the grid's spectrum averaged over rings one wavenumber step
// wide, the step being the grid's own, 1 / (rows dy) or 1 / (cols dx),
// whichever is the larger; from the first ring above zero up to the lower of
// the two highest wavenumbers, in cycles per map unit (per metre on a
// geographic grid, on its flat earth). Changes nothing.
// Throws Error (InvalidArgument when the map spacing is not positive,
// ComputeFailed when every node is blank, NoMemory). Works on `threads`
// threads (0: as many as the process may run on).
std::vector<SpectrumBin> radialSpectrum(Grid g, const ProgressCallback& progress = {}, int threads = 0);

// A straight line ln P = a + b k over a band of the spectrum and the depth
// -b / (4 pi) it gives (in map units), with their standard errors.
struct LineFit {
  double a, b, sb;      // intercept, slope (map units), standard error of the slope
  double depth, sigma;  // depth and its standard error
};

// The line fitted over the rings with k1 <= k <= k2 twice: by ordinary
// least squares, its error from the scatter about the line; and weighted by
// each ring's independent elements, its error from those weights and
// widened by the scatter when the scatter is the larger.
struct DepthFit {
  LineFit plain, weighted;
  int points;  // rings in the band
  double k1, k2;
};
// Changes nothing. Throws Error (ComputeFailed) when fewer than three rings
// with power fall in the band.
DepthFit fitDepth(const std::vector<SpectrumBin>& bins, double k1, double k2);

// The spectrum cut into the straight segments that fit it best (at most
// four, each of at least six rings; a segment more only where it lowers the
// weighted misfit by more than its cost in parameters), each fitted as
// fitDepth fits a band. A segment of rising or flat power (a noise floor)
// has a negative or zero depth. Changes nothing. Throws Error
// (ComputeFailed) when fewer than six rings have power.
std::vector<DepthFit> depthSegments(const std::vector<SpectrumBin>& bins);

}  // namespace brackwen
