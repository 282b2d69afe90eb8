#include "fourier/blocks.h"
#include "fourier/fft.h"
#include "fourier/progress.h"

namespace bw {

// Rows first (along the second index, through COSCOL), then columns (along
// the first index, through COSROW), in both directions. Each line of the
// grid is copied into the work vector, transformed there and copied back;
// nothing outside the leading NROW by NCOL part is read or written.
void FFT2D(int IS, int, int, int NROW, int NCOL, int MDF, int NBIG) {
  int ntx = NROW / 4 + 1;
  int nty = NCOL / 4 + 1;
  float* const vr = WORKVEC.VECRE;
  float* const vi = WORKVEC.VECIM;

  for (int i = 1; i <= NROW; ++i) {
    showProgress("Transforming row ", i, NROW);
    for (int j = 1; j <= NCOL; ++j) {
      vr[j - 1] = WKRE(i, j);
      vi[j - 1] = WKIM(i, j);
    }
    FFT1D(IS, vr, vi, NBIG, NCOL, COSTABS.COSCOL, MDF, nty);
    for (int j = 1; j <= NCOL; ++j) {
      WKRE(i, j) = vr[j - 1];
      WKIM(i, j) = vi[j - 1];
    }
  }

  for (int j = 1; j <= NCOL; ++j) {
    showProgress("Transforming column ", j, NCOL);
    for (int i = 1; i <= NROW; ++i) {
      vr[i - 1] = WKRE(i, j);
      vi[i - 1] = WKIM(i, j);
    }
    FFT1D(IS, vr, vi, NBIG, NROW, COSTABS.COSROW, MDF, ntx);
    for (int i = 1; i <= NROW; ++i) {
      WKRE(i, j) = vr[i - 1];
      WKIM(i, j) = vi[i - 1];
    }
  }
}

}  // namespace bw
