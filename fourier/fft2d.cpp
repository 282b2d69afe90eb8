#include <cstddef>
#include <utility>

#include "fourier/engine.h"
#include "fourier/radix2.h"

namespace bw {

namespace {

// The butterfly stages of `lanes` transforms of the same length at once.
// Element k of lane l sits at x[k * stride + l], so one butterfly of every
// lane is a run of `lanes` contiguous reals, turned by a twiddle looked up
// once for all lanes; where the lanes fill the stride, the butterflies of a
// whole group are one contiguous run. The stages go two at a time (a last
// odd one alone), each group of the wider stage together with its two
// groups of the next. Every lane gets exactly the arithmetic FFT1D would
// give it.
BW_WIDE_TARGETS void stages(const radix2::Plan& plan, float* re, float* im, int stride, int lanes) {
  int stage = 1;
  for (; stage < plan.m; stage += 2) {
    const int h = plan.nn >> stage;  // the span of the wider stage; the narrower has h / 2
    const std::ptrdiff_t quarter = static_cast<std::ptrdiff_t>(h / 2) * stride;
    for (int g = 0; g < 1 << (stage - 1); ++g) {
      const radix2::Twiddle w = plan.twiddle(g), w0 = plan.twiddle(2 * g), w1 = plan.twiddle(2 * g + 1);
      const std::ptrdiff_t p0 = static_cast<std::ptrdiff_t>(g) * 2 * h * stride;
      if (lanes == stride) {
        radix2::stagePair(re + p0, im + p0, quarter, h / 2 * lanes, w, w0, w1);
        continue;
      }
      for (std::ptrdiff_t p = p0; p < p0 + quarter; p += stride)
        radix2::stagePair(re + p, im + p, quarter, lanes, w, w0, w1);
    }
  }
  if (stage == plan.m) {
    const std::ptrdiff_t span = stride;  // the last stage: h = 1
    for (int g = 0; g < 1 << (stage - 1); ++g) {
      const std::ptrdiff_t p = static_cast<std::ptrdiff_t>(g) * 2 * stride;
      radix2::butterflies(re + p, im + p, re + p + span, im + p + span, lanes, plan.twiddle(g));
    }
  }
}

// The transforms of all NROW rows (along the second index) at once, in
// place: element j of every row is column j of the workspace, NROW
// contiguous reals. All rows are done together, and then told one by one.
// The forward transform's division by NCOL is left to the column pass,
// which makes it as it copies the columns in.
void rowPass(Blocks& b, int is, int nrow, int ncol, Progress& progress) {
  const radix2::Plan plan(is, ncol, b.COSTABS.COSCOL, ncol / 4 + 1);
  const auto column = [](Plane& p, int j) { return &p(1, j); };

  stages(plan, b.WKRE.v, b.WKIM.v, kDim, nrow);

  for (int j = 0; j < plan.nn; ++j) {
    const int k = radix2::reversedBits(j, plan.m);
    if (k > j)
      for (Plane* p : {&b.WKRE, &b.WKIM}) radix2::exchange(column(*p, j + 1), column(*p, k + 1), nrow);
  }

  for (int i = 1; i <= nrow; ++i) progress.done("Transforming row ", i, nrow);
}

// The transforms along the first index, four columns at a time: the
// columns are copied side by side into the work vector (element i of the
// l-th at i * 4 + l), transformed there together, and copied back in
// natural order, which takes the place of the reordering exchanges. The
// forward transform divides by NCOL on the way in (the row pass's
// division) and by NROW on the way back. Both copies move four by four
// reals at once, so NROW and NCOL are multiples of four, as every valid
// grid size is.
void columnPass(Blocks& b, int is, int nrow, int ncol, Progress& progress) {
  static_assert(kWorkLanes == 4, "the copies move four columns at once");
  const radix2::Plan plan(is, nrow, b.COSTABS.COSROW, nrow / 4 + 1);
  float* const vr = b.WORKVEC.VECRE;
  float* const vi = b.WORKVEC.VECIM;
  // Powers of two: the products with the reciprocals are the quotients.
  const float fr = 1.0f / static_cast<float>(ncol), fc = 1.0f / static_cast<float>(plan.nn);
  const radix2::Quad rowScale = {fr, fr, fr, fr}, scale = {fc, fc, fc, fc};
  int reversed[kDim];  // where element i of the natural order sits after the stages, times 4
  for (int i = 0; i < nrow; ++i) reversed[i] = 4 * radix2::reversedBits(i, plan.m);
  for (int j0 = 1; j0 <= ncol; j0 += 4) {
    for (auto [plane, work] : {std::pair{&b.WKRE, vr}, std::pair{&b.WKIM, vi}}) {
      float* const c0 = &(*plane)(1, j0);
      for (int i = 0; i < nrow; i += 4) {
        radix2::Quad a = radix2::load(c0 + i), b = radix2::load(c0 + kDim + i),
                     c = radix2::load(c0 + 2 * kDim + i), d = radix2::load(c0 + 3 * kDim + i);
        if (is != 1) a *= rowScale, b *= rowScale, c *= rowScale, d *= rowScale;
        radix2::transpose(a, b, c, d);
        radix2::store(work + 4 * i, a);
        radix2::store(work + 4 * (i + 1), b);
        radix2::store(work + 4 * (i + 2), c);
        radix2::store(work + 4 * (i + 3), d);
      }
    }
    stages(plan, vr, vi, 4, 4);
    for (auto [plane, work] : {std::pair{&b.WKRE, vr}, std::pair{&b.WKIM, vi}}) {
      float* const c0 = &(*plane)(1, j0);
      for (int i = 0; i < nrow; i += 4) {
        radix2::Quad a = radix2::load(work + reversed[i]), b = radix2::load(work + reversed[i + 1]),
                     c = radix2::load(work + reversed[i + 2]), d = radix2::load(work + reversed[i + 3]);
        radix2::transpose(a, b, c, d);
        if (is != 1) a *= scale, b *= scale, c *= scale, d *= scale;
        radix2::store(c0 + i, a);
        radix2::store(c0 + kDim + i, b);
        radix2::store(c0 + 2 * kDim + i, c);
        radix2::store(c0 + 3 * kDim + i, d);
      }
    }
    for (int j = j0; j < j0 + 4; ++j) progress.done("Transforming column ", j, ncol);
  }
}

}  // namespace

// Rows first, then columns, in both directions; nothing outside the leading
// NROW by NCOL part of the workspace is read or written.
void Engine::FFT2D(int IS, int, int, int NROW, int NCOL, int, int, Progress& progress) {
  rowPass(*this, IS, NROW, NCOL, progress);
  columnPass(*this, IS, NROW, NCOL, progress);
}

}  // namespace bw
