#include <cmath>
#include <utility>

#include "fourier/bitreverse.h"
#include "fourier/fft.h"

namespace bw {

namespace {

constexpr float kTwoPi = 6.2831855f;

// Stage sizes and thresholds of the bit-reversed counters; they bound the
// exponent of the transform length to 12.
constexpr int kPowersOfTwo[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096};

// The h butterflies of one group: the upper half q is turned by the twiddle
// c + i s and added to and taken from the lower half p. The halves are
// contiguous and never overlap, so the loop runs over plain arrays.
void butterflies(float* __restrict pr, float* __restrict pi, float* __restrict qr, float* __restrict qi, int h,
                 float c, float s) {
  for (int m = 0; m < h; ++m) {
    const float tr = c * qr[m] - s * qi[m];
    const float ti = c * qi[m] + s * qr[m];
    qr[m] = pr[m] - tr;
    qi[m] = pi[m] - ti;
    pr[m] = pr[m] + tr;
    pi[m] = pi[m] + ti;
  }
}

// Puts the result of the stages, which lies in bit-reversed order, back into
// natural order: each pair is exchanged once.
void reorder(float* xr, float* xi, int nn) {
  int j = 0;
  for (int i = 0; i < nn; ++i) {
    if (j > i) {
      std::swap(xr[i], xr[j]);
      std::swap(xi[i], xi[j]);
    }
    j = reversedIncrement(j, nn / 2);
  }
}

}  // namespace

void COSTAB(float* T, int, int NT) {
  const float step = kTwoPi / static_cast<float>(4 * (NT - 1));
  for (int i = 1; i <= NT; ++i) T[i - 1] = std::cos(static_cast<float>(i - 1) * step);
}

void FFT1D(int IS, float* XR, float* XI, int, int N, const float* T, int, int& NT) {
  NT = N / 4 + 1;
  const int m = static_cast<int>(std::log(static_cast<float>(N)) / std::log(2.0f) + 0.5f);
  const int nn = kPowersOfTwo[m];
  const int h2 = nn / 2;
  const int h4 = nn / 4;
  const float sign = static_cast<float>(IS);

  // Stages from the widest span to the narrowest; the groups of a stage take
  // their twiddles in bit-reversed order, one pair of table look-ups each.
  for (int stage = 1; stage <= m; ++stage) {
    const int h = nn >> stage;
    const int groups = 1 << (stage - 1);
    int j = 0;
    for (int g = 0; g < groups; ++g) {
      float c, s;
      if (j <= h4) {
        c = T[j];
        s = sign * T[NT - 1 - j];
      } else {
        const int k = h2 - j;
        c = -T[k];
        s = sign * T[NT - 1 - k];
      }
      float* const pr = XR + g * 2 * h;
      float* const pi = XI + g * 2 * h;
      butterflies(pr, pi, pr + h, pi + h, h, c, s);
      j = reversedIncrement(j, h4);
    }
  }

  reorder(XR, XI, nn);

  if (IS != 1) {
    const float f = static_cast<float>(nn);
    for (int i = 0; i < nn; ++i) {
      XR[i] = XR[i] / f;
      XI[i] = XI[i] / f;
    }
  }
}

}  // namespace bw
