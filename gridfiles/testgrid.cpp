#include "gridfiles/gridfiles.h"

#include <cmath>

namespace bw {

namespace {

constexpr int kSize = 32;
constexpr float kStart = -3.14159f;
// The node spacing is a little wider than the limits imply, so the last
// nodes lie just beyond XHI and YHI; the limits are kept as they are.
constexpr float kStep = 0.20333f;

}  // namespace

void Gridfiles::TESTFUNC(int& NROW, int& NCOL, float& XLO, float& XHI, float& YLO, float& YHI) {
  CLS();
  NROW = kSize, NCOL = kSize;
  XLO = kStart, XHI = -kStart, YLO = kStart, YHI = -kStart;
  float x = kStart, y = kStart;
  show("(////15X,'The function is: SIN (X^2+Y^2) / (X^2+Y^2).',3X/)");
  show("(/15X,'Wait a bit while I generate the data.'/)");
  // The coordinates are running 4-byte sums, so rows and columns see the same
  // sequence and the grid is exactly symmetric; no node falls on r = 0.
  for (int i = 1; i <= kSize; ++i) {
    const float y2 = y * y;
    for (int j = 1; j <= kSize; ++j) {
      const float r2 = x * x + y2;
      WKRE(i, j) = std::sin(r2) / r2;
      x = x + kStep;
    }
    x = kStart;
    y = y + kStep;
  }
}

}  // namespace bw
