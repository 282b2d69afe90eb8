#include "fourier/engine.h"

namespace bw {

namespace {

// How many wavenumbers of one sign an index of the quadrant stands for: the
// zero and the highest wavenumber only themselves, the others + and -.
float multiplicity(int index, int half) { return (index == 1 || index == half + 1) ? 1.0f : 2.0f; }

}  // namespace

// PSPEC(i, j) = f * (WKIM(i, j)^2 + WKRE(i, j)^2) over the non-negative
// wavenumbers, f = 1 at the corners, 2 on the edges and 4 inside; the
// elements of negative wavenumber are taken to have the same power and are
// not read.
void Engine::POWER2D(int, int, int NROW, int NCOL) {
  const int nx2 = NROW / 2;
  const int ny2 = NCOL / 2;
  for (int j = 1; j <= ny2 + 1; ++j) {
    const float fj = multiplicity(j, ny2);
    for (int i = 1; i <= nx2 + 1; ++i) {
      const float p = WKIM(i, j) * WKIM(i, j) + WKRE(i, j) * WKRE(i, j);
      PSPEC(i, j) = multiplicity(i, nx2) * fj * p;
    }
  }
}

}  // namespace bw
