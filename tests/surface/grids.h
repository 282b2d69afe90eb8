// Grids for the surface display tests, written into the given WKRE.
#pragma once
#include <cmath>
#include <cstring>
#include <functional>

#include "fourier/blocks.h"

namespace bw::testing {

inline void fillGrid(Plane& WKRE, int nrow, int ncol, const std::function<float(int, int)>& value) {
  std::memset(&WKRE, 0, sizeof WKRE);
  for (int i = 1; i <= nrow; ++i)
    for (int j = 1; j <= ncol; ++j) WKRE(i, j) = value(i, j);
}

// The 32 by 32 demonstration surface: sin(r^2)/r^2 sampled from -3.14159
// in steps of 0.20333 along both indices, a central peak with rings.
inline void ringGrid(Plane& WKRE) {
  std::memset(&WKRE, 0, sizeof WKRE);
  float y = -3.14159f;
  for (int i = 1; i <= 32; ++i) {
    const float y2 = y * y;
    float x = -3.14159f;
    for (int j = 1; j <= 32; ++j) {
      const float r2 = x * x + y2;
      WKRE(i, j) = std::sin(r2) / r2;
      x = x + 0.20333f;
    }
    y = y + 0.20333f;
  }
}

}  // namespace bw::testing
