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

// B by B blocks of reals moved and turned at once, B being the lanes of V:
// row k of a block is read at from[k] and column k written at to[k], every
// real multiplied by `scale` on the way when `scaled` (the product is the
// same wherever it is taken, so it may be taken before the turn).
template <class V>
[[gnu::always_inline]] inline void moveBlock(const float* const* from, float* const* to, bool scaled, const V& scale) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  V r[lanes];
#pragma GCC unroll 16
  for (int k = 0; k < lanes; ++k) {
    radix2::get(r[k], from[k]);
    if (scaled) r[k] *= scale;
  }
  radix2::transpose(r);
#pragma GCC unroll 16
  for (int k = 0; k < lanes; ++k) radix2::put(to[k], r[k]);
}

// The grid copied into the work vector transposed, and back, B columns and
// B rows at a time. `stored` is where the row pass left column j, as an
// offset into a plane; `reversed` where element i of the natural order sits
// after the column stages, times kDim.
template <class V>
[[gnu::always_inline]] inline void copyIn(Blocks& b, const int* stored, int nrow, int ncol, bool scaled, float f) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  V scale;
  radix2::fill(scale, f);
  for (auto [plane, work] : {std::pair{&b.WKRE, b.WORKVEC.VECRE}, std::pair{&b.WKIM, b.WORKVEC.VECIM}})
    for (int j0 = 0; j0 < ncol; j0 += lanes)
      for (int i = 0; i < nrow; i += lanes) {
        const float* from[lanes];
        float* to[lanes];
#pragma GCC unroll 16
        for (int k = 0; k < lanes; ++k) {
          from[k] = plane->v + stored[j0 + k] + i;
          to[k] = work + (i + k) * kDim + j0;
        }
        moveBlock(from, to, scaled, scale);
      }
}

template <class V>
[[gnu::always_inline]] inline void copyBack(Blocks& b, const int* reversed, int nrow, int ncol, bool scaled, float f) {
  constexpr int lanes = sizeof(V) / sizeof(float);
  V scale;
  radix2::fill(scale, f);
  for (auto [plane, work] : {std::pair{&b.WKRE, b.WORKVEC.VECRE}, std::pair{&b.WKIM, b.WORKVEC.VECIM}})
    for (int j0 = 0; j0 < ncol; j0 += lanes)
      for (int i = 0; i < nrow; i += lanes) {
        const float* from[lanes];
        float* to[lanes];
#pragma GCC unroll 16
        for (int k = 0; k < lanes; ++k) {
          from[k] = work + reversed[i + k] + j0;
          to[k] = &(*plane)(1, j0 + k + 1) + i;
        }
        moveBlock(from, to, scaled, scale);
      }
}

// The transforms along the first index, all NCOL columns at once: the
// grid is copied into the work vector transposed (element i of column j at
// i * kDim + j), so that element i of every column is a run of NCOL
// contiguous reals, the stages are run over those runs as the row pass
// runs them, and the columns are copied back in natural order, which takes
// the place of the reordering exchanges of both passes. All columns are
// done together, and then told one by one. The forward transform divides
// by NCOL on the way in (the row pass's division) and by NROW on the way
// back. The copies move eight by eight blocks where both sizes allow and
// four by four ones otherwise, so NROW and NCOL are multiples of four, as
// every valid grid size is.
BW_WIDE_TARGETS void columnPass(Blocks& b, int is, const radix2::Plan& rows, int nrow, int ncol, Progress& progress) {
  static_assert(kWorkLanes == kDim, "the work vector holds every column");
  const radix2::Plan plan(is, nrow, b.COSTABS.COSROW, nrow / 4 + 1);
  int stored[kDim];
  for (int j = 0; j < ncol; ++j) stored[j] = kDim * radix2::reversedBits(j, rows.m);
  int reversed[kDim];
  for (int i = 0; i < nrow; ++i) reversed[i] = kDim * radix2::reversedBits(i, plan.m);
  // Powers of two: the products with the reciprocals are the quotients.
  const float rowScale = 1.0f / static_cast<float>(ncol), colScale = 1.0f / static_cast<float>(plan.nn);
  const bool eights = nrow % 8 == 0 && ncol % 8 == 0;

  if (eights)
    copyIn<radix2::Oct>(b, stored, nrow, ncol, is != 1, rowScale);
  else
    copyIn<radix2::Quad>(b, stored, nrow, ncol, is != 1, rowScale);
  stages(plan, b.WORKVEC.VECRE, b.WORKVEC.VECIM, kDim, ncol);
  if (eights)
    copyBack<radix2::Oct>(b, reversed, nrow, ncol, is != 1, colScale);
  else
    copyBack<radix2::Quad>(b, reversed, nrow, ncol, is != 1, colScale);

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
