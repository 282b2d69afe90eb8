// Lengths on a grid. A geographic grid (longitude and latitude in degrees)
// is filtered in metres on a flat earth at its middle latitude phi0, as
// GMT's -fg does: X spacing R cos(phi0) dlambda, Y spacing R dphi, with R
// the mean radius of the earth. Every length the user gives (wavelengths,
// heights, depths) is then in metres, and wavenumbers in cycles per metre.
// The grid itself, and what is written, stays on its geographic nodes.
#pragma once
#include "brackwen/error.h"
#include "brackwen/grid.h"

namespace brackwen {

inline constexpr double kEarthRadius = 6371008.8;  // metres, the mean radius (IUGG)

// The flat earth of a geographic grid.
struct FlatEarth {
  double dx, dy;    // the cell in metres along X and Y at the middle latitude
  double latitude;  // the middle latitude, degrees (north positive)
  double spread;    // how much the X spacing differs from top to bottom, as a fraction of the larger
};

// The flat earth of g (taken as geographic whatever g.crs says). Throws
// Error (InvalidArgument) when its latitudes pass a pole or its middle lies
// on one. Changes nothing.
FlatEarth flatEarth(const Grid& g);

// The spacing in which lengths are measured: metres for a geographic grid,
// map units for any other; grid intervals (1, 1) when `gridUnits`. Throws
// Error (InvalidArgument) as flatEarth does. Changes nothing.
struct Spacing {
  double dx, dy;
};
Spacing lengthSpacing(const Grid& g, bool gridUnits);

}  // namespace brackwen
