/*
 * Builds closed-form test fields as functions of x, y and height, samples them onto grids and
 * measures how far a computed grid lies from an exact one. Depth counts downward, so a height is
 * added to a source's depth, and the same function gives both the data at level 0 and the exact
 * answer above it. The functions hold copies of their parameters, so they stay valid after the
 * builder returns and can be wrapped, as the regional gradient does.
 */
#include "tests/workbench/fields.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace bw::wbtest {

Body sphere(double x0, double y0, double z0, double m) {
  Body b;
  b.name = "sphere";
  // The value is m z / r^3. Straight above a mass of 400 at depth 4 it is 400 * 4 / 64 = 25. At
  // the mass itself both parts of the fraction are 0, so `up` must stay above -z0 there.
  b.field = [=](double x, double y, double up) {
    const double z = z0 + up, r2 = (x - x0) * (x - x0) + (y - y0) * (y - y0) + z * z;
    return m * z / std::pow(r2, 1.5);
  };
  // The field weakens with height, and the sign is turned so that the downward derivative is
  // positive above the mass: 400 * (48 - 16) / 1024 = 12.5 in the same example.
  b.derivative = [=](double x, double y, double up) {
    const double z = z0 + up, r2 = (x - x0) * (x - x0) + (y - y0) * (y - y0) + z * z;
    return m * (3 * z * z - r2) / std::pow(r2, 2.5);
  };
  b.east = [=](double x, double y, double up) {
    const double z = z0 + up, r2 = (x - x0) * (x - x0) + (y - y0) * (y - y0) + z * z;
    return -3 * m * z * (x - x0) / std::pow(r2, 2.5);
  };
  b.north = [=](double x, double y, double up) {
    const double z = z0 + up, r2 = (x - x0) * (x - x0) + (y - y0) * (y - y0) + z * z;
    return -3 * m * z * (y - y0) / std::pow(r2, 2.5);
  };
  return b;
}

Field dipoles(const std::vector<Dipole>& sources, Dip field, Dip magnetization) {
  // Declination is measured from north, so its sine goes to x (east) and its cosine to y (north).
  // Inclination 0 with declination 90 gives (1, 0, 0) up to rounding, and inclination 90 points
  // straight down.
  auto unit = [](Dip d) {
    const double rad = std::numbers::pi / 180;
    return std::array<double, 3>{std::cos(d.inc * rad) * std::sin(d.dec * rad),
                                 std::cos(d.inc * rad) * std::cos(d.dec * rad), std::sin(d.inc * rad)};
  };
  const std::array<double, 3> f = unit(field), u = unit(magnetization);
  return [=](double x, double y, double up) {
    double s = 0;
    for (const Dipole& d : sources) {
      // With z pointing down, a point above the dipole has a negative third component.
      const std::array<double, 3> r = {x - d.x0, y - d.y0, -(d.z0 + up)};
      const double r2 = r[0] * r[0] + r[1] * r[1] + r[2] * r[2];
      const double ur = u[0] * r[0] + u[1] * r[1] + u[2] * r[2], fr = f[0] * r[0] + f[1] * r[1] + f[2] * r[2];
      const double uf = u[0] * f[0] + u[1] * f[1] + u[2] * f[2];
      // Straight above a dipole with both directions vertical, the bracket is 3 - 1 = 2, giving 2
      // m / z^3.
      s += d.m * (3 * ur * fr / r2 - uf) / (r2 * std::sqrt(r2));
    }
    return s;
  };
}

Body prism(double x1, double x2, double y1, double y2, double z1, double z2, double density) {
  // Four-point Gauss-Legendre nodes and weights on -1..1, eight per axis
  // in two halves so that no point mass lies far from its neighbours.
  constexpr std::array<double, 4> t = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                       0.8611363115940526};
  constexpr std::array<double, 4> w = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
  struct Mass {
    double x, y, z, m;
  };
  std::vector<Mass> masses;
  // Cuts a..b into four equal parts with four nodes each, 16 per axis and 4096 masses in all. The
  // weights on -1..1 sum to 2 and are scaled by half the part's length, so an axis sums to b - a
  // and the masses to density times volume.
  auto nodes = [&](double a, double b, std::vector<std::pair<double, double>>& out) {
    constexpr int kParts = 4;
    for (int p = 0; p < kParts; ++p) {
      const double lo = a + (b - a) * p / kParts, hi = a + (b - a) * (p + 1) / kParts;
      for (std::size_t k = 0; k < t.size(); ++k)
        out.emplace_back(0.5 * (lo + hi) + 0.5 * (hi - lo) * t[k], 0.5 * (hi - lo) * w[k]);
    }
  };
  std::vector<std::pair<double, double>> xs, ys, zs;
  nodes(x1, x2, xs);
  nodes(y1, y2, ys);
  nodes(z1, z2, zs);
  for (auto [x, wx] : xs)
    for (auto [y, wy] : ys)
      for (auto [z, wz] : zs) masses.push_back({x, y, z, density * wx * wy * wz});
  Body b;
  b.name = "prism";
  // Each evaluation sums over all the masses, so sampling a large grid is slow. The horizontal
  // derivatives stay empty for a prism.
  b.field = [masses](double x, double y, double up) {
    double s = 0;
    for (const Mass& m : masses) {
      const double z = m.z + up, r2 = (x - m.x) * (x - m.x) + (y - m.y) * (y - m.y) + z * z;
      s += m.m * z / std::pow(r2, 1.5);
    }
    return s;
  };
  b.derivative = [masses](double x, double y, double up) {
    double s = 0;
    for (const Mass& m : masses) {
      const double z = m.z + up, r2 = (x - m.x) * (x - m.x) + (y - m.y) * (y - m.y) + z * z;
      s += m.m * (3 * z * z - r2) / std::pow(r2, 2.5);
    }
    return s;
  };
  return b;
}

Body withGradient(const Body& b, double gx, double gy) {
  Body g = b;
  g.name = b.name + " with gradient";
  g.field = [f = b.field, gx, gy](double x, double y, double up) { return f(x, y, up) + gx * x + gy * y; };
  // An empty function is left empty: wrapping it would give one that looks usable but throws when
  // called. `derivative` needs no change because the plane does not vary with height.
  if (b.east) g.east = [f = b.east, gx](double x, double y, double up) { return f(x, y, up) + gx; };
  if (b.north) g.north = [f = b.north, gy](double x, double y, double up) { return f(x, y, up) + gy; };
  return g;
}

Grid sample(const Field& f, int rows, int cols, double dx, double dy, double up) {
  Grid g;
  g.rows = rows;
  g.cols = cols;
  g.dx = dx;
  g.dy = dy;
  g.z.resize(g.size());
  // Rows step along y and columns along x, both from 0.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) g.at(r, c) = static_cast<float>(f(c * dx, r * dy, up));
  return g;
}

// The exact grid must not be empty or constant, since its range is the divisor, and `border` must
// leave at least one inner node for the mean.
Errors errors(const Grid& got, const Grid& exact, int border) {
  float lo = exact.z.front(), hi = lo;
  for (const float v : exact.z) lo = std::min(lo, v), hi = std::max(hi, v);
  const double range = hi - lo;
  double sum = 0, edge = 0;
  long n = 0;
  for (int r = 0; r < exact.rows; ++r)
    for (int c = 0; c < exact.cols; ++c) {
      const double e = std::fabs(static_cast<double>(got.at(r, c)) - exact.at(r, c)) / range;
      // With a border of 2, a row of 10 nodes has 2 to 7 inside. A border of 0 puts every node
      // inside and leaves the edge error at 0.
      const bool inside = r >= border && c >= border && r < exact.rows - border && c < exact.cols - border;
      if (inside) {
        sum += e * e;
        ++n;
      } else {
        edge = std::max(edge, e);
      }
    }
  return {std::sqrt(sum / static_cast<double>(n)), edge};
}

}  // namespace bw::wbtest
