// Menu choice A: the azimuth (strike) filter. Rejects the trends of a range
// of azimuths, folded into -90..90 degrees, by zeroing the spectral axis
// lines the range contains and weighting the two quadrants with pie slices.
#include "filters/filters.h"

#include <optional>

#include "filters/slicekinds.h"
#include "filters/spectrum.h"

namespace bw {

namespace {

struct Folded {
  float AZ1, AZ2;
};

// Asks for the lower and the upper azimuth until a pair in order and
// within +-360 degrees is typed; returns them folded. A slash typed for an
// azimuth keeps what was typed for it before.
Folded readAzimuths(Filters& f) {
  float AZ1 = 0, AZ2 = 0;
  while (true) {
    f.show(
        "(///15X,'For strike filtering, the angles requested     '/9X,'increase from X to Y.  X increases down "
        "the columns,       '/9X,'Y increases along the rows, look at the coordinates on the  '/9X,'perspective "
        "diagram.  Enter the azimuths to be filtered as  '/9X,'they increase in value (e.g., 0-90, or 270-0, or "
        "-45, 45). '/9X,'I reject trends in the requested direction, thus enhancing  '/9X,'trends in the "
        "orthogonal direction.  Include a major axis or'/9X,'diagonal (90, 0, 45, etc.) or the filter has little "
        "effect. ')");
    f.show("(//15X,'First, enter the lower azimuth of the strike filter:',//30X)");
    f.readFree("AZFILT", 30, {&AZ1});
    f.show("(/15X,'Now, enter the upper azimuth of strike filtering:    ',//30X)");
    f.readFree("AZFILT", 40, {&AZ2});
    f.CLS();
    const std::optional<float> low = slice::fold(AZ1), high = slice::fold(AZ2);
    const bool inOrder = AZ2 >= AZ1;
    if (inOrder && low && high) return {*low, *high};
    f.CLS();
    if (!inOrder)
      f.show("(////15X,'Whoops, the first angle must be less than the second.')");
    else
      f.show("(////15X,'Whoops, you must have made a mistake.')");
    f.STALL();
    f.CLS();
  }
}

// The spectral line of the trends along the second index (azimuth +-90):
// elements (i, 1); and that of the trends along the first index (azimuth 0):
// elements (1, j).
void zeroNinetyLine(Filters& f, int NROW) {
  for (int i = 2; i <= NROW / 2 + 1; ++i) f.WKRE(i, 1) = f.WKIM(i, 1) = 0;
  for (int i = 2; i <= NROW / 2; ++i) spectrum::conjugate(f.WKGRID, NROW + 2 - i, 1, i, 1);
}

void zeroZeroLine(Filters& f, int NCOL) {
  for (int j = 2; j <= NCOL / 2 + 1; ++j) f.WKRE(1, j) = f.WKIM(1, j) = 0;
  for (int j = 2; j <= NCOL / 2; ++j) spectrum::conjugate(f.WKGRID, 1, NCOL + 2 - j, 1, j);
}

void weighQuadrants(Filters& f, Folded a, int NROW, int NCOL) {
  const slice::SliceCase* c = slice::sliceCase(a.AZ1, a.AZ2);
  if (!c) return;
  const auto bounds = slice::bounds(a.AZ1, a.AZ2);
  const int NX2 = NROW / 2, NY2 = NCOL / 2;
  for (int k = 0; k < c->count; ++k) {
    const slice::QuadrantCall& q = c->calls[k];
    const auto call = q.positive ? &Filters::AZFLT2 : &Filters::AZFLT1;
    (f.*call)(NX2 + 1, NY2 + 1, NX2, NY2, NROW + 2, NCOL + 2, bounds[q.marglo], bounds[q.edgelo], bounds[q.edgehi],
              bounds[q.marghi]);
  }
}

}  // namespace

void Filters::AZFILT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int&,
                     float&, float&, const std::string&) {
  const Folded a = readAzimuths(*this);
  if (slice::slicesNinety(a.AZ1, a.AZ2)) zeroNinetyLine(*this, NROW);
  if (slice::slicesZero(a.AZ1, a.AZ2)) zeroZeroLine(*this, NCOL);
  weighQuadrants(*this, a, NROW, NCOL);
  POWER2D(MDROW, MDCOL, NROW, NCOL);
  CLS();
  show("(////15X,'I do the inverse transform, you wait.',//)");
  ProgressLine progress(*this);
  FFT2D(1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, progress);
}

}  // namespace bw
