/*
 * Turns a grid's spacing into lengths: degrees become distances on a sphere of radius
 * kEarthRadius, with one east-west scale taken at the middle latitude for the whole grid.
 */
#include "brackwen/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace brackwen {

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180; }

std::string degrees(double v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.6g", v);
  return s;
}
}  // namespace

FlatEarth flatEarth(const Grid& g) {
  const double south = g.ylo, north = g.yhi();
  // Negated comparisons, so that NaN latitudes are refused too; exactly 90 degrees passes.
  if (!(south >= -90) || !(north <= 90))
    throw Error(ErrorCode::InvalidArgument, "the latitudes of the grid (" + degrees(south) + " to " + degrees(north) +
                                                " degrees) pass a pole: it is not a geographic grid");
  FlatEarth e{};
  e.latitude = 0.5 * (south + north);
  const double middle = std::cos(radians(e.latitude));
  // Towards a pole the cosine, and dx with it, shrinks to zero.
  if (!(middle > 1e-9))
    throw Error(ErrorCode::InvalidArgument, "the middle of the grid lies on a pole: reproject it first");
  e.dx = kEarthRadius * middle * radians(g.dx);
  e.dy = kEarthRadius * radians(g.dy);
  const double cs = std::cos(radians(south)), cn = std::cos(radians(north));
  const double widest = std::max(cs, cn), narrowest = std::min(cs, cn);
  // A grid across the equator is widest there, not at an edge.
  const double top = south < 0 && north > 0 ? 1.0 : widest;
  // The share by which a column's width varies over the grid: from -10 to 60 degrees, top is 1 and
  // narrowest 0.5, giving 0.5.
  e.spread = (top - narrowest) / top;
  return e;
}

// Grid units win over any CRS; only geographic grids go through flatEarth, and so can throw here.
Spacing lengthSpacing(const Grid& g, bool gridUnits) {
  if (gridUnits) return {1, 1};
  if (g.crs != CrsKind::Geographic) return {g.dx, g.dy};
  const FlatEarth e = flatEarth(g);
  return {e.dx, e.dy};
}

}  // namespace brackwen
