#include <cctype>
#include <cstring>
#include <optional>

#include "filters/azimuth.h"
#include "filters/bandpass.h"
#include "filters/continuation.h"
#include "filters/derivative.h"
#include "filters/highpass.h"
#include "filters/lowpass.h"
#include "filters/notch.h"
#include "fourier/blocks.h"
#include "fourier/fft.h"
#include "fourier/setup.h"
#include "gridfiles/profile.h"
#include "gridfiles/readgrid.h"
#include "gridfiles/testgrid.h"
#include "gridfiles/writegrid.h"
#include "menu/console/console.h"
#include "menu/menu.h"
#include "menu/state.h"
#include "plot/plotst.h"
#include "screen/txtst.h"
#include "screen/videomodes.h"
#include "screen/vpc/machine.h"
#include "surface/drawit.h"

namespace bw {

namespace {

// Options that work on a grid and start from the stored spectrum.
bool isFilterOption(char c) { return c != 0 && std::strchr("ABCHLPRSV", c) != nullptr; }

void draw(MenuState& s, int nrow, int ncol) { DRAWIT(nrow, ncol, s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF); }

// The adapter question and the first drawing of a new grid, then its flags.
void newGrid(MenuState& s) {
  if (s.IADAPT != 1) {
    WCHSCR(s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF);
    s.IADAPT = 1;
  }
  draw(s, s.NROW, s.NCOL);
  s.IDATA = 1;
  s.ITRANS = 0;
  s.INVDON = 0;
}

// Every filter, display and restore starts from the stored spectrum; a new
// grid is transformed and stored here once.
void spectrumStep(MenuState& s, char c) {
  if (s.ITRANS == 1) {
    if (c == 'W' || c == 'E') return;
    CLS();
    copyPlanes(ORGRE, ORGIM, WKRE, WKIM, s.NROW, s.NCOL);
    return;
  }
  CLS();
  SETUPFFT(s.MDROW, s.MDCOL, s.MDF, s.NTROW, s.NTCOL, s.NBIG, s.NROW, s.NCOL);
  s.ITRANS = 1;
  for (float& p : PSPEC.v) p = 0;
  POWER2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL);
  copyPlanes(WKRE, WKIM, ORGRE, ORGIM, s.NROW, s.NCOL);
}

// Choice P: the power spectrum in the corner of the workspace, zeros elsewhere.
void powerSpectrumView(MenuState& s) {
  s.NPROW = s.NROW / 2 + 1;
  s.NPCOL = s.NCOL / 2 + 1;
  for (int i = 1; i <= s.NROW; ++i)
    for (int j = 1; j <= s.NCOL; ++j) WKRE(i, j) = (i > s.NPROW || j > s.NPCOL) ? 0.0f : PSPEC(i, j);
  draw(s, s.NPROW, s.NPCOL);
}

// Runs a filter, display or restore; false when it was refused.
bool runOption(MenuState& s, char c) {
  CLS();
  switch (c) {
    case 'A':
      AZFILT(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
             s.OUTFIL);
      break;
    case 'B':
      BPASS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'C': CONTSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL); break;
    case 'H':
      HIPAS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'L':
      LOPAS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'P': powerSpectrumView(s); break;
    case 'R':
      NOTCH(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'S': PLTORG(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL); break;
    case 'V':
      WCHDERIV(s.IDERIV);
      if (!SVDSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.IDERIV, s.OUTFIL))
        return false;
      break;
    default: return true;
  }
  if (c != 'P') draw(s, s.NROW, s.NCOL);
  s.INVDON = 1;
  return true;
}

// Choices W and E work on grid values: a fresh spectrum is turned back first.
void writeOrExtract(MenuState& s, char c) {
  CLS();
  GETWFILE(s.OUTFIL);
  CLS();
  if (s.INVDON == 0) {
    show("(////15X,'I have to do the inverse transform, you wait.'//)");
    FFT2D(1, s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG);
    s.INVDON = 1;
    CLS();
  }
  if (c == 'E') {
    EXTRACT(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.OUTFIL);
  } else {
    show("(1X,////20X,'I write the data to:    '//24X,A32,//24X,'you wait.',///)", {std::string_view(s.OUTFIL)});
    WRITESRF(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL);
  }
}

}  // namespace

void resetRun() {
  vpc::machine().reset();
  resetVideoModes();
  TXTST = Txtst{};
  PLOTST = Plotst{};
  resetSurfaceDisplay();
}

namespace {

// Choice N once the name is known: the grid is read, asked about, drawn and
// transformed; a refused file leaves everything as it was.
void readNewGrid(MenuState& s) {
  CLS();
  if (!READFILE(s.INFIL, s.GRIDID, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.ZLO, s.ZHI, WKRE)) return;
  newGrid(s);
  spectrumStep(s, 'N');
}

void menuLoop(MenuState& s) {
  while (true) {
    FILTMENU(s.CHOICE);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.CHOICE)));
    if (c == 'X') {
      CLS();
      programEnd(0);
    }
    if (c == 'D') {
      CLS();
      SHORTDOC();
      continue;
    }
    if (c == 'N') {
      GETRFILE(s.INFIL);
      readNewGrid(s);
      continue;
    } else if (c == 'T') {
      TESTFUNC(s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI);
      newGrid(s);
    } else if (s.IDATA == 0) {
      CLS();
      show("(///,10X,'Whoa!, You gotta read a file, or use \"T\",  the first time thru!'////)");
      STALL();
      continue;
    } else if (c == 'W' || c == 'E') {
      writeOrExtract(s, c);
    } else if (!isFilterOption(c)) {
      CLS();
      show("(////20X,'Yo!, Read the list more carefully!')");
      STALL();
      continue;
    }
    // A refused filter leaves the workspace as it was before the choice.
    std::optional<Wkgrid> kept;
    if (c == 'V') kept = WKGRID;
    spectrumStep(s, c);
    if (isFilterOption(c) && !runOption(s, c) && kept) WKGRID = *kept;
  }
}

}  // namespace

void MAIN() {
  MenuState s;
  menuLoop(s);
}

void mainWithGrid(const std::string& gridFile) {
  MenuState s;
  s.INFIL = gridFile;
  readNewGrid(s);
  menuLoop(s);
}

}  // namespace bw
