// The transform engine of a run over its shared blocks: the two-dimensional
// transform, the set-up of a new grid, restoring the unfiltered grid, and
// the power spectrum. Its messages go to the record sink its caller gives,
// its progress to the caller's Progress. (The conventions of the spectrum
// are written at the top of fourier/fft.h.)
#pragma once
#include <string>

#include "formats/records.h"
#include "fourier/blocks.h"
#include "fourier/fft.h"
#include "fourier/progress.h"

namespace bw {

class Engine : public virtual Blocks {
 public:
  // Transforms the leading NROW by NCOL part of WKGRID in place: rows (along
  // the second index) first, then columns (through the work vector), telling
  // `progress` of each when it is done. Needs COSROW filled for NROW and
  // COSCOL for NCOL.
  void FFT2D(int IS, int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, Progress& progress);

  // Sets the engine's sizes, builds the cosine tables, clears WKIM and
  // transforms WKGRID forward, with its messages and progress line on `console`.
  void SETUPFFT(int& MDROW, int& MDCOL, int& MDF, int& NTROW, int& NTCOL, int& NBIG, int NROW, int NCOL,
                RecordSink& console);

  // Takes the power spectrum of the stored spectrum now in WKGRID and
  // transforms it back: the unfiltered grid.
  void PLTORG(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
              const std::string& OUTFIL, RecordSink& console);

  // PSPEC(1..NROW/2+1, 1..NCOL/2+1) = power of the spectrum in WKGRID, with the
  // multiplicity factors 1 (corners), 2 (edges) and 4 (inside).
  void POWER2D(int MDROW, int MDCOL, int NROW, int NCOL);
};

}  // namespace bw
