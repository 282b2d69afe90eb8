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
// The rows are left in the order the stages leave them (bit-reversed) and
// the forward transform's division by NCOL is not made: the column pass
// reads the columns in natural order and divides as it copies them in.
void rowPass(Blocks& b, const radix2::Plan& plan, int nrow, Progress& progress) {
  stages(plan, b.WKRE.v, b.WKIM.v, kDim, nrow);
  for (int i = 1; i <= nrow; ++i) progress.done("Transforming row ", i, nrow);
}

// The transforms along the first index, all NCOL columns at once: the
// grid is copied into the work vector transposed (element i of column j at
// i * kDim + j), so that element i of every column is a run of NCOL
// contiguous reals, the stages are run over those runs as the row pass
// runs them, and the columns are copied back in natural order, which takes
// the place of the reordering exchanges of both passes. All columns are
// done together, and then told one by one. The forward transform divides
// by NCOL on the way in (the row pass's division) and by NROW on the way
// back. The copies move four by four blocks at once, so NROW and NCOL are
// multiples of four, as every valid grid size is.
void columnPass(Blocks& b, int is, const radix2::Plan& rows, int nrow, int ncol, Progress& progress) {
  static_assert(kWorkLanes == kDim, "the work vector holds every column");
  const radix2::Plan plan(is, nrow, b.COSTABS.COSROW, nrow / 4 + 1);
  int stored[kDim];  // where the row pass left column j, as an offset into a plane
  for (int j = 0; j < ncol; ++j) stored[j] = kDim * radix2::reversedBits(j, rows.m);
  float* const vr = b.WORKVEC.VECRE;
  float* const vi = b.WORKVEC.VECIM;
  // Powers of two: the products with the reciprocals are the quotients.
  const float fr = 1.0f / static_cast<float>(ncol), fc = 1.0f / static_cast<float>(plan.nn);
  const radix2::Quad rowScale = {fr, fr, fr, fr}, scale = {fc, fc, fc, fc};

  for (auto [plane, work] : {std::pair{&b.WKRE, vr}, std::pair{&b.WKIM, vi}})
    for (int j0 = 0; j0 < ncol; j0 += 4) {
      const float *const c0 = plane->v + stored[j0], *const c1 = plane->v + stored[j0 + 1],
                         *const c2 = plane->v + stored[j0 + 2], *const c3 = plane->v + stored[j0 + 3];
      for (int i = 0; i < nrow; i += 4) {
        radix2::Quad a = radix2::load(c0 + i), b = radix2::load(c1 + i), c = radix2::load(c2 + i),
                     d = radix2::load(c3 + i);
        if (is != 1) a *= rowScale, b *= rowScale, c *= rowScale, d *= rowScale;
        radix2::transpose(a, b, c, d);
        float* const w = work + i * kDim + j0;
        radix2::store(w, a);
        radix2::store(w + kDim, b);
        radix2::store(w + 2 * kDim, c);
        radix2::store(w + 3 * kDim, d);
      }
    }

  stages(plan, vr, vi, kDim, ncol);

  int reversed[kDim];  // where element i of the natural order sits after the stages, times kDim
  for (int i = 0; i < nrow; ++i) reversed[i] = kDim * radix2::reversedBits(i, plan.m);
  for (auto [plane, work] : {std::pair{&b.WKRE, vr}, std::pair{&b.WKIM, vi}})
    for (int j0 = 0; j0 < ncol; j0 += 4) {
      float* const c0 = &(*plane)(1, j0 + 1);
      for (int i = 0; i < nrow; i += 4) {
        radix2::Quad a = radix2::load(work + reversed[i] + j0), b = radix2::load(work + reversed[i + 1] + j0),
                     c = radix2::load(work + reversed[i + 2] + j0), d = radix2::load(work + reversed[i + 3] + j0);
        radix2::transpose(a, b, c, d);
        if (is != 1) a *= scale, b *= scale, c *= scale, d *= scale;
        radix2::store(c0 + i, a);
        radix2::store(c0 + kDim + i, b);
        radix2::store(c0 + 2 * kDim + i, c);
        radix2::store(c0 + 3 * kDim + i, d);
      }
    }

  for (int j = 1; j <= ncol; ++j) progress.done("Transforming column ", j, ncol);
}

}  // namespace

// Rows first, then columns, in both directions; nothing outside the leading
// NROW by NCOL part of the workspace is read or written.
void Engine::FFT2D(int IS, int, int, int NROW, int NCOL, int, int, Progress& progress) {
  const radix2::Plan rows(IS, NCOL, COSTABS.COSCOL, NCOL / 4 + 1);
  rowPass(*this, rows, NROW, progress);
  columnPass(*this, IS, rows, NROW, NCOL, progress);
}

}  // namespace bw
