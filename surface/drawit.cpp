#include "surface/surface.h"

namespace bw {

namespace {

// The range of the drawn values and the thresholds of the three bands.
struct Range {
  float ZMAX, ZMIN, ZA, ZB, R;
};

Range scanRange(const Plane& z, int NROW, int NCOL) {
  Range g{};
  g.ZMAX = g.ZMIN = z(1, 1);
  for (int x = 1; x <= NROW; ++x)
    for (int y = 1; y <= NCOL; ++y) {
      const float v = z(x, y);
      if (v > g.ZMAX)
        g.ZMAX = v;
      else if (v < g.ZMIN)
        g.ZMIN = v;
    }
  const float r = g.ZMAX - g.ZMIN;
  g.ZA = g.ZMAX - 0.33f * r;
  g.ZB = g.ZMAX - 0.67f * r;
  g.R = r == 0.0f ? 0.0001f : r;
  return g;
}

// EGA segment colour by the band both ends lie in: light blue for the lowest
// third, light red below the top third, yellow otherwise.
int bandColour(const Range& g, float a, float b) {
  if (a <= g.ZB && b <= g.ZB) return ega::kLightBlue;
  if (a <= g.ZA && b <= g.ZA) return ega::kLightRed;
  return ega::kYellow;
}

// The profiles, nearest first, each left to right; a node that cannot be
// put on the screen ends the run of segments, which starts again after it.
void drawProfiles(Surface& surface, const Plane& z, const NodeOrder& order, const Fit& fit, float ZSCALE, float L,
                  const Range& g, bool ega, int base, int& LINCOL) {
  for (int i = 1; i <= order.N1; ++i) {
    bool havePrevious = false;
    int ixp = 0, iyp = 0;
    float previous = 0;
    for (int j = 1; j <= order.N2; ++j) {
      const Node n = order.at(i, j);
      const float value = drawnValue(z, n.X, n.Y);  // both its height and its colour
      LINCOL = base;
      if (ega && havePrevious) LINCOL = bandColour(g, previous, value);
      int ix = 0, iy = 0;
      const bool onScreen = toScreen(fit, surface.project(n.X, n.Y, ZSCALE * value, L), ix, iy);
      if (onScreen && havePrevious) {
        surface.drawVisible(ixp, iyp, ix, iy, LINCOL);
        surface.MASK(ix, iy, ixp, iyp);
      }
      havePrevious = onScreen;
      ixp = ix;
      iyp = iy;
      previous = value;
    }
  }
}

}  // namespace

void Surface::drawSurface(const View& view, int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL,
                          float RELIEF, float heightOrigin) {
  Surface& surface = *this;
  const Plane& z = surface.WKRE;
  surface.resetHorizon(ISCR == kCgaScreen ? 199 : 349);
  const Range g = scanRange(z, NROW, NCOL);
  const float zscale = verticalScale(NROW, NCOL, g.R, RELIEF);
  surface.setViewMatrices(view);
  const NodeOrder order = nodeOrder(view.AZIM, NROW, NCOL);
  const float l = eyeDistance(view);
  const Fit fit = surface.RENDOFF(z, order, zscale, l, PLTHGT, PLTWID, ISCR);
  surface.PLOTB(ISCR);
  if (heightOrigin == 0.0f)
    surface.DRWCRD(view.AZIM, g.ZMAX, g.ZMIN, g.ZA, g.ZB, ISCR);
  else
    surface.DRWCRD(view.AZIM, g.ZMAX + heightOrigin, g.ZMIN + heightOrigin, g.ZA + heightOrigin, g.ZB + heightOrigin,
                   ISCR);
  drawProfiles(surface, z, order, fit, zscale, l, g, ISCR == kEgaScreen, promptColour(ISCR), LINCOL);
}

void Surface::DRAWIT(int NROW, int NCOL, int ISCR, float PLTWID, float PLTHGT, int& LINCOL, float RELIEF) {
  View view = startView();
  if (ISCR == kNoScreen) return;
  while (true) {
    drawSurface(view, NROW, NCOL, ISCR, PLTWID, PLTHGT, LINCOL, RELIEF, 0.0f);
    INPUTC(20, 24, "\"R\" to rotate view, any other key to continue. |", &viewAnswers.rotate, 1, promptColour(ISCR));
    if (viewAnswers.rotate != 'R' && viewAnswers.rotate != 'r') break;
    SPN(view, ISCR);
  }
  SCRN(0, 0, 0);
}

}  // namespace bw
