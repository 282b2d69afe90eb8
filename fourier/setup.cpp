#include "fourier/engine.h"

namespace bw {

void Engine::SETUPFFT(int& MDROW, int& MDCOL, int& MDF, int& NTROW, int& NTCOL, int& NBIG, int NROW, int NCOL,
                      RecordSink& console) {
  MDROW = kDim;
  MDCOL = kDim;
  MDF = kDim;
  NTROW = NROW / 4 + 1;
  NTCOL = NCOL / 4 + 1;
  NBIG = NROW > NCOL ? NROW : NCOL;
  COSTAB(COSTABS.COSROW, MDF, NTROW);
  COSTAB(COSTABS.COSCOL, MDF, NTCOL);
  writeLayout(console, "(////15X,'I transform and store the data, you wait.',//)");
  // The imaginary part may still hold the residue of an earlier inverse
  // transform; the spectrum must be that of WKRE alone.
  for (int j = 1; j <= NCOL; ++j)
    for (int i = 1; i <= NROW; ++i) WKIM(i, j) = 0;
  ProgressLine progress(console);
  FFT2D(-1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, progress);
  writeLayout(console, "(///15X,'data transformed and stored.',/)");
}

void Engine::PLTORG(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float,
                    const std::string&, RecordSink& console) {
  POWER2D(MDROW, MDCOL, NROW, NCOL);
  writeLayout(console, "(////9X,'I do the inverse transform to restore original data, you wait.'//)");
  ProgressLine progress(console);
  FFT2D(1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, progress);
}

}  // namespace bw
