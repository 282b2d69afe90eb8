// Analytic fields for the workbench tests: the vertical attraction of a
// buried sphere (a point mass) and of a rectangular prism, with an optional
// regional gradient, on grids of any spacing; their exact upward
// continuations and first vertical derivatives (positive downward, as the
// derivative operator (2 pi |k|) gives it); and the error measures.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "brackwen/grid.h"

namespace bw::wbtest {

using brackwen::Grid;

// A field at a point (x, y) seen from `up` above the observation level.
using Field = std::function<double(double x, double y, double up)>;

struct Body {
  std::string name;
  Field field;        // the attraction
  Field derivative;   // its first vertical derivative (downward)
  Field east, north;  // its first horizontal derivatives (a sphere's only)
};

// A point mass of depth z0 under (x0, y0), scaled by m.
Body sphere(double x0, double y0, double z0, double m);

// A prism from x1..x2, y1..y2, depths z1..z2, by Gauss-Legendre quadrature
// of its volume (exact to far below the errors measured).
Body prism(double x1, double x2, double y1, double y2, double z1, double z2, double density);

// A direction in degrees: inclination down from the horizontal,
// declination east of north.
struct Dip {
  double inc, dec;
};

// The total-field anomaly, along the main field `field`, of point dipoles of
// moment m magnetised along `magnetization`, at depth z0 under (x0, y0):
// m (3 (M.r)(F.r) / r^2 - M.F) / r^3 for r from the dipole to the point, x
// east, y north, z down.
struct Dipole {
  double x0, y0, z0, m;
};
Field dipoles(const std::vector<Dipole>& sources, Dip field, Dip magnetization);

// The body with a regional plane gx x + gy y added (which continuation
// leaves alone and the derivative removes).
Body withGradient(const Body& b, double gx, double gy);

// A rows x cols grid of spacing dx, dy from (0, 0) sampling f at level `up`.
Grid sample(const Field& f, int rows, int cols, double dx, double dy, double up = 0);

// Errors against the exact grid, as fractions of its range: the RMS over
// the nodes at least `border` nodes inside, and the largest within it.
struct Errors {
  double inside, edge;
};
Errors errors(const Grid& got, const Grid& exact, int border);

}  // namespace bw::wbtest
