// A grid split into its regional and residual fields in one step: the
// regional is the grid low-passed at a wavelength, the residual the grid
// minus the regional, so that the two add back to the grid. (A low-pass
// and a high-pass at the same wavelength do not: the two Butterworth forms
// are not complements.)
#pragma once
#include "brackwen/error.h"
#include "brackwen/filter.h"
#include "brackwen/grid.h"
#include "brackwen/progress.h"

namespace brackwen {

struct Separation {
  Grid regional, residual;  // on g's nodes, with g's description; blank where g is
};

// The regional field of g, low-passed at `wavelength` (in the units of
// lengths: metres for a geographic grid): Butterworth as the low-pass
// operation, or, when `gaussian`, exp(-ln 2 (wavelength |k|)^2), exactly 1/2
// there; and the residual g - regional. Both are 4-byte reals; the residual
// is the rounded difference, and where that rounding would not give g back
// the regional is moved by the rounding error, so that regional + residual
// is exactly g wherever |regional| <= |g| (and within half a unit in the last
// place of the regional elsewhere). Throws Error as filterGrid does
// (InvalidArgument for a wavelength below two cells). Changes nothing.
Separation separate(const Grid& g, double wavelength, bool gaussian, const Treatment& t,
                    const ProgressCallback& progress = {});

}  // namespace brackwen
