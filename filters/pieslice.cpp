// The pie-slice weighting of the azimuth filter. The quadrant of AZFLT1 holds
// the elements (i, j), i = 2..NX2+1, j = 2..NY2+1, of azimuth -atan(i/j); the
// quadrant of AZFLT2 the elements (i, NCOL+2-j), i = 2..NX2+1, j = 2..NY2, of
// azimuth +atan(i/j). The azimuth comes from the element's own 1-based
// indices, so it lies strictly between 0 and +-90 degrees.
#include "filters/filters.h"

#include <array>
#include <cmath>

#include "filters/spectrum.h"

namespace bw {

namespace {

struct Range {
  float MARGLO, EDGELO, EDGEHI, MARGHI;
};

// The factor of an element of azimuth theta: 0 from edge to edge (both
// included), 0.5 inside either margin, 1 beyond.
float sliceFactor(float theta, const Range& r) {
  if (r.MARGLO <= theta && theta < r.EDGELO) return 0.5f;
  if (r.EDGELO <= theta && theta <= r.EDGEHI) return 0.0f;
  if (r.EDGEHI < theta && theta <= r.MARGHI) return 0.5f;
  return 1.0f;
}

// atan(i/j) for the 1-based indices i, j = 1..33 that any grid's quadrants
// use, computed once: the azimuth of an element depends on its indices only.
float azimuthOf(int i, int j) {
  static const auto table = [] {
    std::array<std::array<float, 34>, 34> t{};
    for (int a = 1; a <= 33; ++a)
      for (int b = 1; b <= 33; ++b) t[a][b] = std::atan(static_cast<float>(a) / static_cast<float>(b));
    return t;
  }();
  return table[i][j];
}

// One quadrant: the element of loop indices (i, j) sits in column j, or in
// column NCOLP2 - j when the quadrant is that of the positive azimuths. After
// the weighting the mirror quadrant is copied from the current values,
// conjugated, so several calls on one quadrant combine.
void weighQuadrant(Filters& f, bool positive, int NX2P1, int lastJ, int NX2, int NY2, int NROWP2, int NCOLP2,
                   const Range& r) {
  const float sign = positive ? 1.0f : -1.0f;
  auto column = [=](int j) { return positive ? NCOLP2 - j : j; };
  for (int i = 2; i <= NX2P1; ++i)
    for (int j = 2; j <= lastJ; ++j) {
      const float factor = sliceFactor(sign * azimuthOf(i, j), r);
      if (factor == 0.0f)
        f.WKRE(i, column(j)) = f.WKIM(i, column(j)) = 0.0f;  // cleared: a product would leave -0 for negative parts
      else
        spectrum::scale(f.WKGRID, i, column(j), factor);
    }
  for (int i = 2; i <= NX2; ++i)
    for (int j = 2; j <= NY2; ++j) spectrum::conjugate(f.WKGRID, NROWP2 - i, NCOLP2 - column(j), i, column(j));
}

}  // namespace

void Filters::AZFLT1(int NX2P1, int NY2P1, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO,
                     float EDGEHI, float MARGHI) {
  weighQuadrant(*this, false, NX2P1, NY2P1, NX2, NY2, NROWP2, NCOLP2, {MARGLO, EDGELO, EDGEHI, MARGHI});
}

void Filters::AZFLT2(int NX2P1, int, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO, float EDGEHI,
                     float MARGHI) {
  weighQuadrant(*this, true, NX2P1, NY2, NX2, NY2, NROWP2, NCOLP2, {MARGLO, EDGELO, EDGEHI, MARGHI});
}

}  // namespace bw
