#include <cctype>
#include <cstring>

#include "menu/run.h"

namespace bw {

namespace {

// Options that work on a grid and start from the stored spectrum.
bool isFilterOption(char c) { return c != 0 && std::strchr("ABCHLPRSV", c) != nullptr; }

void draw(Run& run, int nrow, int ncol) {
  MenuState& s = run.menu;
  run.DRAWIT(nrow, ncol, s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF);
}

// The adapter question and the first drawing of a new grid, then its flags.
void newGrid(Run& run) {
  MenuState& s = run.menu;
  if (s.IADAPT != 1) {
    run.WCHSCR(s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF);
    s.IADAPT = 1;
  }
  draw(run, s.NROW, s.NCOL);
  s.IDATA = 1;
  s.ITRANS = 0;
  s.INVDON = 0;
}

// Every filter, display and restore starts from the stored spectrum; a new
// grid is transformed and stored here once.
void spectrumStep(Run& run, char c) {
  MenuState& s = run.menu;
  if (s.ITRANS == 1) {
    if (c == 'W' || c == 'E') return;
    run.CLS();
    copyPlanes(run.ORGRE, run.ORGIM, run.WKRE, run.WKIM, s.NROW, s.NCOL);
    return;
  }
  run.CLS();
  run.SETUPFFT(s.MDROW, s.MDCOL, s.MDF, s.NTROW, s.NTCOL, s.NBIG, s.NROW, s.NCOL, run);
  s.ITRANS = 1;
  for (float& p : run.PSPEC.v) p = 0;
  run.POWER2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL);
  copyPlanes(run.WKRE, run.WKIM, run.ORGRE, run.ORGIM, s.NROW, s.NCOL);
}

// Choice P: the power spectrum in the corner of the workspace, zeros elsewhere.
void powerSpectrumView(Run& run) {
  MenuState& s = run.menu;
  s.NPROW = s.NROW / 2 + 1;
  s.NPCOL = s.NCOL / 2 + 1;
  for (int i = 1; i <= s.NROW; ++i)
    for (int j = 1; j <= s.NCOL; ++j) run.WKRE(i, j) = (i > s.NPROW || j > s.NPCOL) ? 0.0f : run.PSPEC(i, j);
  draw(run, s.NPROW, s.NPCOL);
}

void runOption(Run& run, char c) {
  MenuState& s = run.menu;
  run.CLS();
  switch (c) {
    case 'A':
      run.AZFILT(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
             s.OUTFIL);
      break;
    case 'B':
      run.BPASS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'C': run.CONTSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL); break;
    case 'H':
      run.HIPAS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'L':
      run.LOPAS(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'P': powerSpectrumView(run); break;
    case 'R':
      run.NOTCH(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
            s.OUTFIL);
      break;
    case 'S': run.PLTORG(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL, run);
      break;
    case 'V':
      run.WCHDERIV(s.IDERIV);
      run.SVDSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.IDERIV, s.OUTFIL);
      break;
    default: return;
  }
  if (c != 'P') draw(run, s.NROW, s.NCOL);
  s.INVDON = 1;
}

// Choices W and E work on grid values: a fresh spectrum is turned back first.
void writeOrExtract(Run& run, char c) {
  MenuState& s = run.menu;
  run.CLS();
  run.GETWFILE(s.OUTFIL);
  run.CLS();
  if (s.INVDON == 0) {
    run.show("(////15X,'I have to do the inverse transform, you wait.'//)");
    ProgressLine progress(run);
    run.FFT2D(1, s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, progress);
    s.INVDON = 1;
    run.CLS();
  }
  if (c == 'E') {
    run.EXTRACT(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.OUTFIL);
  } else {
    run.show("(1X,////20X,'I write the data to:    '//24X,A32,//24X,'you wait.',///)", {std::string_view(s.OUTFIL)});
    run.WRITESRF(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL);
  }
}

// Choice N once the name is known: the grid is read, asked about, drawn and
// transformed; a refused file leaves everything as it was.
void readNewGrid(Run& run) {
  MenuState& s = run.menu;
  run.CLS();
  if (!run.READFILE(s.INFIL, s.GRIDID, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.ZLO, s.ZHI, run.WKRE)) return;
  newGrid(run);
  spectrumStep(run, 'N');
}

void menuLoop(Run& run) {
  MenuState& s = run.menu;
  while (true) {
    run.FILTMENU(s.CHOICE);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.CHOICE)));
    if (c == 'X') {
      run.CLS();
      Console::programEnd(0);
    }
    if (c == 'D') {
      run.CLS();
      run.SHORTDOC();
      continue;
    }
    if (c == 'N') {
      run.GETRFILE(s.INFIL);
      readNewGrid(run);
      continue;
    } else if (c == 'T') {
      run.TESTFUNC(s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI);
      newGrid(run);
    } else if (s.IDATA == 0) {
      run.CLS();
      run.show("(///,10X,'Whoa!, You gotta read a file, or use \"T\",  the first time thru!'////)");
      run.STALL();
      continue;
    } else if (c == 'W' || c == 'E') {
      writeOrExtract(run, c);
    } else if (!isFilterOption(c)) {
      run.CLS();
      run.show("(////20X,'Yo!, Read the list more carefully!')");
      run.STALL();
      continue;
    }
    spectrumStep(run, c);
    if (isFilterOption(c)) runOption(run, c);
  }
}

}  // namespace

void Run::MAIN() { menuLoop(*this); }

void Run::mainWithGrid(const std::string& gridFile) {
  menu.INFIL = gridFile;
  readNewGrid(*this);
  menuLoop(*this);
}

}  // namespace bw
