#include <cmath>
#include <utility>

#include "fourier/constants.h"
#include "fourier/fft.h"
#include "fourier/radix2.h"

namespace bw {

namespace {}  // namespace

void COSTAB(float* T, int, int NT) {
  const float step = kTwoPiTables / static_cast<float>(4 * (NT - 1));
  for (int i = 1; i <= NT; ++i) T[i - 1] = std::cos(static_cast<float>(i - 1) * step);
}

// Decimation in time on data in natural order: stages from the widest span
// to the narrowest, one twiddle per group, the h butterflies of a group over
// contiguous elements; then the bit-reversed result is put back in order.
void FFT1D(int IS, float* XR, float* XI, int, int N, const float* T, int, int& NT) {
  NT = N / 4 + 1;
  const radix2::Plan plan(IS, N, T, NT);

  for (int stage = 1; stage <= plan.m; ++stage) {
    const int h = plan.nn >> stage;
    for (int g = 0; g < 1 << (stage - 1); ++g) {
      float* const pr = XR + g * 2 * h;
      float* const pi = XI + g * 2 * h;
      radix2::butterflies(pr, pi, pr + h, pi + h, h, plan.twiddle(g));
    }
  }

  for (int i = 0; i < plan.nn; ++i) {
    const int j = radix2::reversedBits(i, plan.m);
    if (j > i) {
      std::swap(XR[i], XR[j]);
      std::swap(XI[i], XI[j]);
    }
  }

  if (IS != 1) {
    radix2::scale(XR, plan.nn, plan.nn);
    radix2::scale(XI, plan.nn, plan.nn);
  }
}

}  // namespace bw
