// A plain, element-by-element rendering of the transform as it is described
// for this program: 1-based indices, the twiddle counter and the reordering
// counter written out, one butterfly at a time. The production code must
// give exactly the same bits.
#pragma once
#include <array>
#include <cmath>
#include <vector>

#include "fourier/blocks.h"

namespace bw::testing {

// Advances a bit-reversed counter over the thresholds top, top/2, ..., 1.
inline int advanceReversed(int j, int top) {
  for (int t = top; t >= 1; t /= 2) {
    if (j < t) return j + t;
    j -= t;
  }
  return j;
}

// x[1..n] in place (index 0 unused); t[1..n/4+1] the quarter-wave table.
inline void referenceFft(int is, float* xr, float* xi, int n, const float* t) {
  const int nt = n / 4 + 1;
  const int m = static_cast<int>(std::log(static_cast<float>(n)) / std::log(2.0f) + 0.5f);
  const int nn = 1 << m;
  const int h2 = nn / 2, h4 = nn / 4;
  for (int l = 1; l <= m; ++l) {
    const int h = nn >> l;
    int j = 0;
    for (int g = 0; g < (1 << (l - 1)); ++g) {
      float c, sn;
      if (j <= h4) {
        c = t[j + 1];
        sn = static_cast<float>(is) * t[nt - j];
      } else {
        const int k = h2 - j;
        c = -t[k + 1];
        sn = static_cast<float>(is) * t[nt - k];
      }
      for (int mm = 1; mm <= h; ++mm) {
        const int p = g * 2 * h + mm, q = p + h;
        const float tr = c * xr[q] - sn * xi[q];
        const float ti = c * xi[q] + sn * xr[q];
        xr[q] = xr[p] - tr;
        xi[q] = xi[p] - ti;
        xr[p] = xr[p] + tr;
        xi[p] = xi[p] + ti;
      }
      j = advanceReversed(j, h4);
    }
  }
  int j = 0;
  for (int i = 1; i <= nn; ++i) {
    if (j + 1 > i) {
      const float r = xr[i], im = xi[i];
      xr[i] = xr[j + 1];
      xi[i] = xi[j + 1];
      xr[j + 1] = r;
      xi[j + 1] = im;
    }
    j = advanceReversed(j, h2);
  }
  if (is != 1) {
    const float f = static_cast<float>(nn);
    for (int i = 1; i <= nn; ++i) {
      xr[i] = xr[i] / f;
      xi[i] = xi[i] / f;
    }
  }
}

// The table, 1-based, as the set-up builds it.
inline std::vector<float> referenceTable(int n) {
  const int nt = n / 4 + 1;
  std::vector<float> t(nt + 1);
  const float step = 6.2831855f / static_cast<float>(4 * (nt - 1));
  for (int i = 1; i <= nt; ++i) t[i] = std::cos(static_cast<float>(i - 1) * step);
  return t;
}

// The two-dimensional transform of re + i im (nrow by ncol): rows first,
// then columns; trow and tcol are the 1-based tables for nrow and ncol.
// Nothing is allocated, so it can be timed beside the production code.
inline void referenceFft2d(int is, Plane& re, Plane& im, int nrow, int ncol, const float* trow, const float* tcol) {
  std::array<float, kDim + 1> vr{}, vi{};
  for (int i = 1; i <= nrow; ++i) {
    for (int j = 1; j <= ncol; ++j) vr[j] = re(i, j), vi[j] = im(i, j);
    referenceFft(is, vr.data(), vi.data(), ncol, tcol);
    for (int j = 1; j <= ncol; ++j) re(i, j) = vr[j], im(i, j) = vi[j];
  }
  for (int j = 1; j <= ncol; ++j) {
    for (int i = 1; i <= nrow; ++i) vr[i] = re(i, j), vi[i] = im(i, j);
    referenceFft(is, vr.data(), vi.data(), nrow, trow);
    for (int i = 1; i <= nrow; ++i) re(i, j) = vr[i], im(i, j) = vi[i];
  }
}

inline void referenceFft2d(int is, Plane& re, Plane& im, int nrow, int ncol) {
  const std::vector<float> trow = referenceTable(nrow), tcol = referenceTable(ncol);
  referenceFft2d(is, re, im, nrow, ncol, trow.data(), tcol.data());
}

}  // namespace bw::testing
