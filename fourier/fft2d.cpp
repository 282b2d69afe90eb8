#include <cstring>
#include <utility>

#include "fourier/blocks.h"
#include "fourier/fft.h"
#include "fourier/progress.h"
#include "fourier/radix2.h"

namespace bw {

namespace {

// The transforms of all NROW rows (along the second index) at once. Element
// j of every row is column j of the workspace, NROW contiguous reals, so
// each butterfly of a row transform runs over a whole pair of columns, with
// the twiddle looked up once for all rows. Every row gets exactly the
// arithmetic FFT1D would give it; the progress line still counts the rows.
void rowPass(int is, int nrow, int ncol) {
  const radix2::Plan plan(is, ncol, COSTABS.COSCOL, ncol / 4 + 1);
  const auto column = [](Plane& p, int j) { return &p(1, j); };

  for (int i = 1; i <= nrow; ++i) showProgress("Transforming row ", i, nrow);

  for (int stage = 1; stage <= plan.m; ++stage) {
    const int h = plan.nn >> stage;
    for (int g = 0; g < 1 << (stage - 1); ++g) {
      const radix2::Twiddle w = plan.twiddle(g);
      for (int p = g * 2 * h + 1; p <= g * 2 * h + h; ++p)
        radix2::butterflies(column(WKRE, p), column(WKIM, p), column(WKRE, p + h), column(WKIM, p + h), nrow, w);
    }
  }

  for (int j = 0; j < plan.nn; ++j) {
    const int k = radix2::reversedBits(j, plan.m);
    if (k > j)
      for (Plane* p : {&WKRE, &WKIM})
        for (int i = 1; i <= nrow; ++i) std::swap((*p)(i, j + 1), (*p)(i, k + 1));
  }

  if (is != 1)
    for (int j = 1; j <= ncol; ++j) {
      radix2::scale(column(WKRE, j), nrow, plan.nn);
      radix2::scale(column(WKIM, j), nrow, plan.nn);
    }
}

// The transforms along the first index: each column is copied into the work
// vector, transformed there and copied back.
void columnPass(int is, int nrow, int ncol, int mdf, int nbig) {
  int ntx = nrow / 4 + 1;
  float* const vr = WORKVEC.VECRE;
  float* const vi = WORKVEC.VECIM;
  const std::size_t bytes = sizeof(float) * static_cast<std::size_t>(nrow);
  for (int j = 1; j <= ncol; ++j) {
    showProgress("Transforming column ", j, ncol);
    std::memcpy(vr, &WKRE(1, j), bytes);
    std::memcpy(vi, &WKIM(1, j), bytes);
    FFT1D(is, vr, vi, nbig, nrow, COSTABS.COSROW, mdf, ntx);
    std::memcpy(&WKRE(1, j), vr, bytes);
    std::memcpy(&WKIM(1, j), vi, bytes);
  }
}

}  // namespace

// Rows first, then columns, in both directions; nothing outside the leading
// NROW by NCOL part of the workspace is read or written.
void FFT2D(int IS, int, int, int NROW, int NCOL, int MDF, int NBIG) {
  rowPass(IS, NROW, NCOL);
  columnPass(IS, NROW, NCOL, MDF, NBIG);
}

}  // namespace bw
