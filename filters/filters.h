// The wavenumber filters of a run: each menu choice's dialogue (on the
// console) and the weighting it applies to the spectrum in WKGRID, then the
// power spectrum and the inverse transform. One file per filter holds both.
//
// The Butterworth weightings of the low-pass, high-pass, band-pass and
// band-rejection filters: each element's factor depends on r, its wavenumber
// over the cutoff wavenumber, through r^n (n = NBORD * NBORD = 16):
//   low-pass   w = sqrt(1 / (1 + r^n)),     1 at r = 0, sqrt(0.5) at r = 1;
//   high-pass  w = sqrt(1 - 1 / (1 + r^n)), 0 at r = 0, sqrt(0.5) at r = 1.
// Beyond the range of 4-byte reals r^n is infinite, which still gives the
// limits 0 and 1, never inf/inf. The factors of the quadrant of
// non-negative wavenumbers are worked out first, a column at a time in
// loops the compiler turns into vector instructions (element by element the
// same arithmetic), and then walked over the spectrum.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "fourier/engine.h"

namespace bw {

enum class Response { LowPass, HighPass };

// One weighting: the response and its cutoff scales. Element (p + 1, q + 1)
// has r = sqrt((p / AX)^2 + (q / AY)^2).
struct Butterworth {
  Response response;
  float AX, AY;
};

// The maximum and the minimum wavelength of a band, in grid intervals.
struct Band {
  float WMAX;
  float WMIN;
};

class Filters : public virtual Engine, public virtual Console {
 public:
  // --- the menu's filter choices

  // Menu choice L: asks for the cutoff wavelength and low-pass filters.
  void LOPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
             int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

  // Menu choice H: asks for the cutoff wavelength and high-pass filters.
  void HIPAS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
             int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

  // Menu choice B: keeps the wavelengths between a minimum and a maximum.
  void BPASS(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
             int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

  // Menu choice R: rejects the wavelengths between a minimum and a maximum.
  void NOTCH(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
             int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

  // Menu choice C: asks for a height and continues the field up or down.
  void CONTSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
               const std::string& OUTFIL);

  // Asks for the order of the vertical derivative: 1, 2 or 3.
  void WCHDERIV(int& IDERIV);

  // Menu choice V: the vertical derivative of order IDERIV. False when it is
  // refused because its power spectrum or its grid would pass the largest
  // value a grid file may hold; WKGRID then holds the spectrum it was given
  // and PSPEC is unchanged.
  bool SVDSUB(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
              int IDERIV, const std::string& OUTFIL);

  // Menu choice A: rejects the trends of a range of azimuths (a pie slice).
  void AZFILT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float XLO, float XHI, float YLO, float YHI,
              int& NBORD, float& FLO, float& FHI, const std::string& OUTFIL);

  // --- the weightings of the spectrum in WKGRID; they assume valid grid
  // sizes (powers of two, 4 to 64) and allocate nothing

  // Butterworth low-pass weighting, factor sqrt(1 / (1 + r^(NBORD*NBORD))).
  void LOPAS2D(int MDROW, int MDCOL, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX);

  // Butterworth high-pass weighting, factor sqrt(1 - 1 / (1 + r^(NBORD*NBORD))).
  void HIPAS2D(int MDROW, int MDCOL, int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX);

  // Multiplies the spectrum by the sum of the factors of the given
  // Butterworth weightings (one or two), with exponent n.
  void butterworthWeighting(int NROW, int NCOL, int n, const Butterworth* terms, int count);

  // The weighting of one response with the cutoffs of the low-pass and
  // high-pass routines: FHI scales the first index, FLO the second.
  void butterworthWeighting(int NROW, int NCOL, int NBORD, float FLO, float FHI, float DX, Response response) {
    const Butterworth term{response, static_cast<float>(NROW) * FHI * DX, static_cast<float>(NCOL) * FLO * DX};
    butterworthWeighting(NROW, NCOL, NBORD * NBORD, &term, 1);
  }

  // Multiplies the spectrum by exp(-2 pi H |k| / DX).
  void CONT2D(int MDROW, int MDCOL, int NROW, int NCOL, float H, float DX);

  // Multiplies the spectrum by (2 pi |k| / DX)^NORD.
  void VDRV2D(int MDROW, int MDCOL, int NROW, int NCOL, int NORD, float DX);

  // Pie-slice weighting of the quadrant of azimuths -90..0 degrees and its mirror.
  // The range: lower margin, lower edge, upper edge, upper margin, in radians.
  void AZFLT1(int NX2P1, int NY2P1, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO, float EDGEHI,
              float MARGHI);

  // The same for the quadrant of azimuths 0..90 degrees and its mirror.
  void AZFLT2(int NX2P1, int NY2P1, int NX2, int NY2, int NROWP2, int NCOLP2, float MARGLO, float EDGELO, float EDGEHI,
              float MARGHI);

  // --- dialogue steps shared by several filters

  // Shows the explanation and reads a cutoff wavelength until one above 0 is
  // typed; a refused cutoff gets its message and the longer pause.
  float readCutoff(std::string_view routine, Layout<> explanation);

  // Shows the explanation and reads the maximum, then the minimum wavelength,
  // until both are above 0 and the minimum is below the maximum. Every
  // refusal shows its message, pauses and asks for both again.
  Band readBand(std::string_view routine, Layout<> explanation, Layout<> minimumPrompt, Layout<> cutoffMessage);

  // Takes the power spectrum of the weighted spectrum for the spectrum view
  // and transforms the workspace back into a grid, counting on the console.
  void powerAndInverse(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG);
};

}  // namespace bw
