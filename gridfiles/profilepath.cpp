#include "gridfiles/profilepath.h"

#include <cmath>
#include <cstdlib>

namespace bw {

namespace {

// The nearest whole number, halves away from zero.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

ProfilePath profilePath(int I1, int J1, int I2, int J2) {
  ProfilePath p;
  if (I1 == I2 && J1 == J2) return p;
  if (I1 == I2) {
    const int step = J1 < J2 ? 1 : -1;
    for (int j = J1; j != J2 + step; j += step) p.nodes.push_back({I1, j});
    return p;
  }
  if (J1 == J2) {
    p.alongColumn = true;
    const int step = I1 < I2 ? 1 : -1;
    for (int i = I1; i != I2 + step; i += step) p.nodes.push_back({i, J1});
    return p;
  }
  // Rows per column; the line is walked along the index that changes more,
  // so that no step skips a node of the other.
  float SLOPE = static_cast<float>(I1 - I2) / static_cast<float>(J1 - J2);
  float TCOUNT = 0;
  if ((SLOPE > 0 && SLOPE <= 1) || (SLOPE >= -1 && SLOPE < 0)) {
    const int ISTEP = J1 < J2 ? 1 : -1;
    SLOPE = static_cast<float>(ISTEP) * SLOPE;
    for (int j = J1; j != J2 + ISTEP; j += ISTEP) {
      p.nodes.push_back({I1 + nearest(TCOUNT * SLOPE), j});
      TCOUNT = TCOUNT + 1;
    }
    return p;
  }
  const int ISTEP = I2 < I1 ? -1 : 1;
  SLOPE = static_cast<float>(ISTEP) / SLOPE;
  for (int i = I1; i != I2 + ISTEP; i += ISTEP) {
    p.nodes.push_back({i, J1 + nearest(TCOUNT * SLOPE)});
    TCOUNT = TCOUNT + 1;
  }
  return p;
}

}  // namespace bw
