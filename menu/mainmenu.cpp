#include <cctype>
#include <iterator>
#include <optional>
#include <string>

#include "gridfiles/dsaareader.h"
#include "menu/run.h"

namespace bw {

namespace {

void draw(Run& run, int nrow, int ncol) {
  MenuState& s = run.menu;
  run.DRAWIT(nrow, ncol, s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF);
}

void drawGrid(Run& run) { draw(run, run.menu.NROW, run.menu.NCOL); }

// The adapter question and the first drawing of a new grid, then its flags.
void newGrid(Run& run) {
  MenuState& s = run.menu;
  if (s.IADAPT != 1) {
    run.WCHSCR(s.ISCR, s.PLTWID, s.PLTHGT, s.LINCOL, s.RELIEF);
    s.IADAPT = 1;
  }
  drawGrid(run);
  s.IDATA = 1;
  s.ITRANS = 0;
  s.INVDON = 0;
}

// A new grid is transformed and its spectrum stored, once.
void storeSpectrum(Run& run) {
  MenuState& s = run.menu;
  run.CLS();
  run.SETUPFFT(s.MDROW, s.MDCOL, s.MDF, s.NTROW, s.NTCOL, s.NBIG, s.NROW, s.NCOL, run);
  s.ITRANS = 1;
  for (float& p : run.PSPEC.v) p = 0;
  run.POWER2D(s.MDROW, s.MDCOL, s.NROW, s.NCOL);
  copyPlanes(run.WKRE, run.WKIM, run.ORGRE, run.ORGIM, s.NROW, s.NCOL);
}

// Every filter, display and restore starts from the stored spectrum.
void restoreSpectrum(Run& run) {
  MenuState& s = run.menu;
  run.CLS();
  copyPlanes(run.ORGRE, run.ORGIM, run.WKRE, run.WKIM, s.NROW, s.NCOL);
}

// Choice N once the name is known: the grid is read, asked about, drawn and
// transformed; a refused file leaves everything as it was.
void readNewGrid(Run& run) {
  MenuState& s = run.menu;
  run.CLS();
  if (!run.READFILE(s.INFIL, s.GRIDID, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.ZLO, s.ZHI, run.WKRE)) return;
  newGrid(run);
  storeSpectrum(run);
}

// --- the routine of each menu option; false when it was refused and
// changed nothing

bool endProgram(Run& run) {
  run.CLS();
  Console::programEnd(0);
}

bool documentation(Run& run) {
  run.CLS();
  run.SHORTDOC();
  return true;
}

bool newFile(Run& run) {
  run.GETRFILE(run.menu.INFIL);
  readNewGrid(run);
  return true;
}

bool demonstrationGrid(Run& run) {
  MenuState& s = run.menu;
  run.TESTFUNC(s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI);
  newGrid(run);
  storeSpectrum(run);
  return true;
}

// The filters whose dialogue takes the Butterworth order and cutoffs: one
// call with the menu's variables for all of them, then the result drawn.
using BandDialogue = void (Filters::*)(int, int, int, int, int, int, float, float, float, float, int&, float&, float&,
                                       const std::string&);
template <BandDialogue dialogue>
bool bandFilter(Run& run) {
  MenuState& s = run.menu;
  (run.*dialogue)(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.NBORD, s.FLO, s.FHI,
                  s.OUTFIL);
  drawGrid(run);
  return true;
}

bool continuation(Run& run) {
  MenuState& s = run.menu;
  run.CONTSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL);
  drawGrid(run);
  return true;
}

bool verticalDerivative(Run& run) {
  MenuState& s = run.menu;
  run.WCHDERIV(s.IDERIV);
  if (!run.SVDSUB(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.IDERIV, s.OUTFIL))
    return false;
  drawGrid(run);
  return true;
}

bool unfilteredGrid(Run& run) {
  MenuState& s = run.menu;
  run.PLTORG(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL, run);
  drawGrid(run);
  return true;
}

// Choice P: the power spectrum in the corner of the workspace, zeros elsewhere.
// W writes what P shows, so a spectrum whose own power spectrum would pass
// what a grid file may hold is refused: what W writes, N reads back.
bool powerSpectrumView(Run& run) {
  MenuState& s = run.menu;
  const int NPROW = s.NROW / 2 + 1, NPCOL = s.NCOL / 2 + 1;
  StagedGrid shown;
  shown.nrow = s.NROW;
  shown.ncol = s.NCOL;
  for (int i = 1; i <= s.NROW; ++i)
    for (int j = 1; j <= s.NCOL; ++j) shown.values(i, j) = (i > NPROW || j > NPCOL) ? 0.0f : run.PSPEC(i, j);
  if (checkPowerSpectrum(shown)) {
    run.show(
        "(////15X,'The power spectrum of these data is too large to show:'/15X,'written to a file, it could not be "
        "read back.'/15X,'Nothing is changed.')");
    run.STALL();
    return false;
  }
  s.NPROW = NPROW;
  s.NPCOL = NPCOL;
  for (int i = 1; i <= s.NROW; ++i)
    for (int j = 1; j <= s.NCOL; ++j) run.WKRE(i, j) = shown.values(i, j);
  draw(run, s.NPROW, s.NPCOL);
  return true;
}

// Choices W and E work on grid values: a fresh spectrum is turned back first.
void toGridValues(Run& run) {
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
}

bool writeGrid(Run& run) {
  MenuState& s = run.menu;
  toGridValues(run);
  run.show("(1X,////20X,'I write the data to:    '//24X,A32,//24X,'you wait.',///)", std::string_view(s.OUTFIL));
  run.WRITESRF(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.XLO, s.XHI, s.YLO, s.YHI, s.OUTFIL);
  return true;
}

bool extractProfile(Run& run) {
  MenuState& s = run.menu;
  toGridValues(run);
  run.EXTRACT(s.MDROW, s.MDCOL, s.NROW, s.NCOL, s.MDF, s.NBIG, s.OUTFIL);
  return true;
}

// --- the menu: each letter, what it needs, and its routine. An option that
// restores the spectrum starts from the stored spectrum of the grid and
// leaves grid values in the workspace.
enum class Needs { Nothing, Grid };

struct MenuOption {
  char letter;
  Needs needs;
  bool restoresSpectrum;
  bool (*routine)(Run&);
  bool refusable = false;  // its routine may refuse after the spectrum is restored
};

constexpr MenuOption kOptions[] = {
    {'A', Needs::Grid, true, bandFilter<&Filters::AZFILT>},
    {'B', Needs::Grid, true, bandFilter<&Filters::BPASS>},
    {'C', Needs::Grid, true, continuation},
    {'D', Needs::Nothing, false, documentation},
    {'E', Needs::Grid, false, extractProfile},
    {'H', Needs::Grid, true, bandFilter<&Filters::HIPAS>},
    {'L', Needs::Grid, true, bandFilter<&Filters::LOPAS>},
    {'N', Needs::Nothing, false, newFile},
    {'P', Needs::Grid, true, powerSpectrumView, true},
    {'R', Needs::Grid, true, bandFilter<&Filters::NOTCH>},
    {'S', Needs::Grid, true, unfilteredGrid},
    {'T', Needs::Nothing, false, demonstrationGrid},
    {'V', Needs::Grid, true, verticalDerivative, true},
    {'W', Needs::Grid, false, writeGrid},
    {'X', Needs::Nothing, false, endProgram},
};

const MenuOption* optionFor(char letter) {
  for (const MenuOption& o : kOptions)
    if (o.letter == letter) return &o;
  return nullptr;
}

void refuse(Run& run, Layout<> layout) {
  run.CLS();
  run.show(layout);
  run.STALL();
}

// Every grid is transformed and stored as soon as it is in (ITRANS is 1
// whenever IDATA is), so an option that restores the spectrum finds it.
// A refused option leaves the workspace as it was before the choice.
void serve(Run& run, const MenuOption& option) {
  MenuState& s = run.menu;
  if (!option.restoresSpectrum) {
    option.routine(run);
    return;
  }
  std::optional<Wkgrid> before;
  if (option.refusable) before = run.WKGRID;
  if (s.ITRANS == 1)
    restoreSpectrum(run);
  else
    storeSpectrum(run);
  run.CLS();
  if (option.routine(run))
    s.INVDON = 1;
  else if (before)
    run.WKGRID = *before;
}

void menuLoop(Run& run) {
  MenuState& s = run.menu;
  while (true) {
    run.FILTMENU(s.CHOICE);
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s.CHOICE)));
    const MenuOption* option = optionFor(c);
    if ((!option || option->needs == Needs::Grid) && s.IDATA == 0)
      refuse(run, "(///,10X,'Whoa!, You gotta read a file, or use \"T\",  the first time thru!'////)");
    else if (!option)
      refuse(run, "(////20X,'Yo!, Read the list more carefully!')");
    else
      serve(run, *option);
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
