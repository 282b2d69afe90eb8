/*
 * Transforms the WKRE and WKIM grids in place, rows first and then columns. Each line passes
 * through WORKVEC, where plainFft runs its butterfly stages and then undoes the bit-reversed
 * order. The cosine tables must be filled beforehand, and n must be a power of two.
 */
#include "bench/plainfft.h"

#include <cmath>

#include "fourier/blocks.h"

namespace bw::bench {

namespace {

// Advances a bit-reversed counter over the thresholds top, top/2, ..., 1.
int advanceReversed(int j, int top) {
  // With top = 4, repeated calls from 0 give 4, 2, 6, 1, 5, 3, 7 and then 0 again.
  for (int t = top; t >= 1; t /= 2) {
    if (j < t) return j + t;
    j -= t;
  }
  return j;
}

// x[0..n-1] in place; t[0..n/4] the quarter-wave table.
void plainFft(int is, float* xr, float* xi, int n, const float* t) {
  const int nt = n / 4 + 1;
  // Adding 0.5 rounds to the nearest integer, so a quotient just under 6 still gives 6 stages for
  // n = 64.
  const int m = static_cast<int>(std::log(static_cast<float>(n)) / std::log(2.0f) + 0.5f);
  const int nn = 1 << m, h2 = nn / 2, h4 = nn / 4;
  for (int l = 1; l <= m; ++l) {
    const int h = nn >> l;
    int j = 0;
    for (int g = 0; g < (1 << (l - 1)); ++g) {
      // Past the quarter wave the table is mirrored and the cosine negated: for n = 64, j = 20
      // gives k = 12, c = -t[12] and sn = is * t[4].
      const bool first = j <= h4;
      const int k = first ? j : h2 - j;
      const float c = first ? t[k] : -t[k];
      const float sn = static_cast<float>(is) * t[nt - 1 - k];
      for (int mm = 0; mm < h; ++mm) {
        const int p = g * 2 * h + mm, q = p + h;
        const float tr = c * xr[q] - sn * xi[q];
        const float ti = c * xi[q] + sn * xr[q];
        // The q elements go first, as they need the old p values.
        xr[q] = xr[p] - tr;
        xi[q] = xi[p] - ti;
        xr[p] = xr[p] + tr;
        xi[p] = xi[p] + ti;
      }
      j = advanceReversed(j, h4);
    }
  }
  int j = 0;
  for (int i = 0; i < nn; ++i) {
    // Swaps each pair once; without the test the second visit would undo it.
    if (j > i) {
      const float r = xr[i], im = xi[i];
      xr[i] = xr[j], xi[i] = xi[j];
      xr[j] = r, xi[j] = im;
    }
    j = advanceReversed(j, h2);
  }
  // Applied in both passes, this divides by n * n in all, so -1 followed by 1 returns the grid up
  // to rounding.
  if (is != 1)
    for (int i = 0; i < nn; ++i) {
      xr[i] = xr[i] / static_cast<float>(nn);
      xi[i] = xi[i] / static_cast<float>(nn);
    }
}

}  // namespace

void plainFft2d(int is, int n) {
  float* const vr = WORKVEC.VECRE;
  float* const vi = WORKVEC.VECIM;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) vr[j - 1] = WKRE(i, j), vi[j - 1] = WKIM(i, j);
    plainFft(is, vr, vi, n, COSTABS.COSCOL);
    for (int j = 1; j <= n; ++j) WKRE(i, j) = vr[j - 1], WKIM(i, j) = vi[j - 1];
  }
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= n; ++i) vr[i - 1] = WKRE(i, j), vi[i - 1] = WKIM(i, j);
    plainFft(is, vr, vi, n, COSTABS.COSROW);
    for (int i = 1; i <= n; ++i) WKRE(i, j) = vr[i - 1], WKIM(i, j) = vi[i - 1];
  }
}

}  // namespace bw::bench
