/*
 * Lays down a smooth field, then stamps NaN squares on it from a fixed seed, so repeated calls
 * with the same arguments give the same grid.
 */
#include "bench/holedgrid.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace bw::bench {

brackwen::Grid holedGrid(int smallest, int largest) {
  brackwen::Grid g;
  g.rows = g.cols = kHoledSize;
  g.dx = g.dy = 25;
  g.z.resize(g.size());
  for (int r = 0; r < kHoledSize; ++r)
    for (int c = 0; c < kHoledSize; ++c)
      g.at(r, c) = static_cast<float>(100 * std::sin(r * 0.004) * std::cos(c * 0.003) + 0.01 * r);
  // Must come before the distributions: holedGrid(2, 0) would give `side` a lower bound above its
  // upper one.
  if (largest <= 0) return g;
  // Square holes until a tenth of the nodes is blank.
  std::mt19937 random(25);
  std::uniform_int_distribution<int> side(smallest, largest), at(0, kHoledSize - 1);
  std::size_t blank = 0;
  // Overlapped nodes count once; the last hole may overshoot the tenth.
  while (blank < g.size() / 10) {
    const int s = side(random), r0 = at(random), c0 = at(random);
    // Holes are clipped at the far edges: r0 = 4090 with s = 64 blanks rows 4090 to 4095 only.
    for (int r = r0; r < std::min(kHoledSize, r0 + s); ++r)
      for (int c = c0; c < std::min(kHoledSize, c0 + s); ++c)
        if (!std::isnan(g.at(r, c))) g.at(r, c) = NAN, ++blank;
  }
  return g;
}

}  // namespace bw::bench
