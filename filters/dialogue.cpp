/*
 * Asks for the wavelengths that set a filter's cutoffs, repeating until they are usable, and
 * finishes a filter once its weighting is done. The readers hand back positive values, so callers
 * can take reciprocals without dividing by zero.
 */
#include "filters/filters.h"

namespace bw {

// The answers live across the askings again: a slash typed for one keeps
// what was typed for it before.
float Filters::readCutoff(std::string_view routine, Layout<> explanation) {
  float CUTOFF = 0;
  while (true) {
    CLS();
    show(explanation);
    readFree(routine, 40, {&CUTOFF});
    if (CUTOFF > 0) return CUTOFF;
    show("(//15X,'Your cutoff must be greater than zero, try again.')");
    longStall();
  }
}

Band Filters::readBand(std::string_view routine, Layout<> explanation, Layout<> minimumPrompt, Layout<> cutoffMessage) {
  Band band{0, 0};
  while (true) {
    CLS();
    show(explanation);
    readFree(routine, 40, {&band.WMAX});
    if (band.WMAX <= 0) {
      show(cutoffMessage);
      STALL();
      continue;
    }
    show(minimumPrompt);
    readFree(routine, 60, {&band.WMIN});
    if (band.WMIN <= 0) {
      show(cutoffMessage);
      STALL();
      continue;
    }
    // Equal wavelengths are refused too: 8 and 8 would leave a band without width.
    if (band.WMIN >= band.WMAX) {
      CLS();
      show("(////15X,'Yo!, the minimum has to be less than the maximum')");
      STALL();
      continue;
    }
    return band;
  }
}

void Filters::powerAndInverse(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG) {
  // The power must be taken first, while WKGRID still holds the spectrum; the inverse transform
  // then overwrites it with the grid.
  POWER2D(MDROW, MDCOL, NROW, NCOL);
  ProgressLine progress(*this);
  FFT2D(1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, progress);
}

}  // namespace bw
