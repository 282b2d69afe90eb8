// Menu choice A: the azimuth (strike) filter. Rejects the trends of a range
// of azimuths, folded into -90..90 degrees, by zeroing the spectral axis
// lines the range contains and weighting the two quadrants with pie slices.
#include "filters/filters.h"

#include <iterator>
#include <optional>

#include "filters/spectrum.h"
#include "fourier/constants.h"

namespace bw {

namespace {

constexpr float kMargin = 7.0f;  // degrees halved on either side of the slice

// Folds a typed azimuth into -90..90 degrees; none beyond +-360.
std::optional<float> fold(float az) {
  if (az > 90 && az < 270) return az - 180;
  if (az >= 270 && az <= 360) return az - 360;
  if (az >= -270 && az < -90) return az + 180;
  if (az >= -360 && az < -270) return az + 360;
  if (az < -360 || az > 360) return std::nullopt;
  return az;
}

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
    const std::optional<float> low = fold(AZ1), high = fold(AZ2);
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
bool slicesNinety(Folded a) {
  return (0 <= a.AZ2 && a.AZ2 < a.AZ1) || (a.AZ2 < a.AZ1 && a.AZ1 <= 0) || (a.AZ2 <= 0 && 0 <= a.AZ1 && a.AZ1 < 90) ||
         a.AZ1 == -90 || a.AZ2 == 90;
}

bool slicesZero(Folded a) {
  return (0 <= a.AZ2 && a.AZ2 < a.AZ1) || (a.AZ2 < a.AZ1 && a.AZ1 <= 0) || (a.AZ1 < 0 && 0 < a.AZ2) || a.AZ1 == 0 ||
         a.AZ2 == 0;
}

void zeroNinetyLine(Filters& f, int NROW) {
  for (int i = 2; i <= NROW / 2 + 1; ++i) f.WKRE(i, 1) = f.WKIM(i, 1) = 0;
  for (int i = 2; i <= NROW / 2; ++i) spectrum::conjugate(f.WKGRID, NROW + 2 - i, 1, i, 1);
}

void zeroZeroLine(Filters& f, int NCOL) {
  for (int j = 2; j <= NCOL / 2 + 1; ++j) f.WKRE(1, j) = f.WKIM(1, j) = 0;
  for (int j = 2; j <= NCOL / 2; ++j) spectrum::conjugate(f.WKGRID, 1, NCOL + 2 - j, 1, j);
}

// The bounds a quadrant call is given: the margins and edges of the typed
// range, or fixed bounds at 0 and +-90 degrees (1.5707 and 1.5708 both act as
// 90, no element lying that close) and -1.708, which acts as no margin.
enum Bound { M1, E1, E2, M2, ZERO, UP7, UP8, DOWN7, DOWN8, NOMARGIN, kBounds };

struct QuadrantCall {
  bool positive;  // AZFLT2 (azimuths 0..90), else AZFLT1 (-90..0)
  Bound marglo, edgelo, edgehi, marghi;
};

struct SliceCase {
  bool (*applies)(float AZ1, float AZ2);
  int count;
  QuadrantCall calls[3];
};

// The quadrant calls of each kind of slice, tested from the top; a pair
// that matches no row (equal azimuths other than 0, or 90 with an upper
// azimuth up to 0) weights no quadrant.
constexpr SliceCase kSliceCases[] = {
    {[](float a1, float a2) { return a1 < a2 && a2 <= 0; }, 1, {{false, M1, E1, E2, M2}}},
    {[](float a1, float a2) { return 0 <= a1 && a1 < a2; }, 1, {{true, M1, E1, E2, M2}}},
    {[](float a1, float a2) { return a1 < 0 && 0 < a2; }, 2, {{false, M1, E1, ZERO, M2}, {true, M1, ZERO, E2, M2}}},
    {[](float a1, float a2) { return a2 <= 0 && 0 <= a1 && a1 < 90; },  // through 90, or both 0
     2,
     {{true, M1, E1, UP7, M2}, {false, NOMARGIN, DOWN8, E2, M2}}},
    {[](float a1, float a2) { return a2 < a1 && a1 < 0; },
     3,
     {{true, M1, ZERO, UP8, M2}, {false, M1, E1, ZERO, M2}, {false, NOMARGIN, DOWN7, E2, M2}}},
    {[](float a1, float a2) { return 0 < a2 && a2 < a1; },
     3,
     {{true, M1, ZERO, E2, M2}, {true, M1, E1, UP8, M2}, {false, NOMARGIN, DOWN7, ZERO, M2}}},
};

void weighQuadrants(Filters& f, Folded a, int NROW, int NCOL) {
  const float bounds[kBounds] = {(a.AZ1 - kMargin) * kDegree,
                                 a.AZ1 * kDegree,
                                 a.AZ2 * kDegree,
                                 (a.AZ2 + kMargin) * kDegree,
                                 0.0f,
                                 1.5707f,
                                 1.5708f,
                                 -1.5707f,
                                 -1.5708f,
                                 -1.708f};
  const int NX2 = NROW / 2, NY2 = NCOL / 2;
  for (const SliceCase& c : kSliceCases) {
    if (!c.applies(a.AZ1, a.AZ2)) continue;
    for (int k = 0; k < c.count && k < static_cast<int>(std::size(c.calls)); ++k) {
      const QuadrantCall& q = c.calls[k];
      const auto call = q.positive ? &Filters::AZFLT2 : &Filters::AZFLT1;
      (f.*call)(NX2 + 1, NY2 + 1, NX2, NY2, NROW + 2, NCOL + 2, bounds[q.marglo], bounds[q.edgelo], bounds[q.edgehi],
                bounds[q.marghi]);
    }
    return;
  }
}

}  // namespace

void Filters::AZFILT(int MDROW, int MDCOL, int NROW, int NCOL, int MDF, int NBIG, float, float, float, float, int&,
                     float&, float&, const std::string&) {
  const Folded a = readAzimuths(*this);
  if (slicesNinety(a)) zeroNinetyLine(*this, NROW);
  if (slicesZero(a)) zeroZeroLine(*this, NCOL);
  weighQuadrants(*this, a, NROW, NCOL);
  POWER2D(MDROW, MDCOL, NROW, NCOL);
  CLS();
  show("(////15X,'I do the inverse transform, you wait.',//)");
  ProgressLine progress(*this);
  FFT2D(1, MDROW, MDCOL, NROW, NCOL, MDF, NBIG, progress);
}

}  // namespace bw
