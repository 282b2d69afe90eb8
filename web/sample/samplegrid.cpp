// The sample grid of the browser edition's folder: a synthetic Bouguer
// survey of 64 x 64 nodes 500 m apart, two buried spheres on a regional
// trend, so that N and the filters can be tried at once. Written as DSAA.
//
//   brackwen-samplegrid OUTPUT.grd
#include <cmath>
#include <cstdio>
#include <exception>

#include "brackwen/grid.h"
#include "brackwen/io.h"

namespace {

struct Sphere {
  double x, y, depth;  // m
  double peak;         // mGal, straight above it
};

// The vertical attraction of a sphere, peak * depth^3 / (r^2 + depth^2)^1.5.
double attraction(const Sphere& s, double x, double y) {
  const double r2 = (x - s.x) * (x - s.x) + (y - s.y) * (y - s.y);
  return s.peak * std::pow(s.depth, 3) / std::pow(r2 + s.depth * s.depth, 1.5);
}

brackwen::Grid survey() {
  constexpr int kNodes = 64;
  constexpr double kSpacing = 500;
  // A deep, broad body and a shallow, narrow one; the trend rises to the east.
  constexpr Sphere kBodies[] = {{18000, 13000, 6000, 6.0}, {9000, 22000, 1200, 2.5}};
  brackwen::Grid g;
  g.rows = g.cols = kNodes;
  g.dx = g.dy = kSpacing;
  g.z.resize(g.size());
  for (int r = 0; r < kNodes; ++r)
    for (int c = 0; c < kNodes; ++c) {
      const double x = c * kSpacing, y = r * kSpacing;
      double v = -4 + 0.15e-3 * x + 0.08e-3 * y;
      for (const Sphere& s : kBodies) v += attraction(s, x, y);
      g.at(r, c) = static_cast<float>(v);
    }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: brackwen-samplegrid OUTPUT.grd\n", stderr);
    return 2;
  }
  try {
    brackwen::Grid g = survey();
    brackwen::writeGrid(g, argv[1], "dsaa");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brackwen-samplegrid: %s\n", e.what());
    return 1;
  }
  return 0;
}
