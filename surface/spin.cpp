/*
 * Turns the view by one key press: askTurn repeats the prompt until the key is in kTurns, and SPN
 * adds that entry's angles, brings them back into range and recomputes the eye position from them.
 */
#include "fourier/constants.h"
#include "surface/surface.h"

#include <cctype>
#include <cmath>

namespace bw {

namespace {

// The change of azimuth or elevation for a direction key.
struct Turn {
  char key;
  float azimuth, elevation;
};
constexpr Turn kTurns[] = {
    {'R', -90.0f, 0.0f},  // counterclockwise
    {'B', 30.0f, 0.0f},   // clockwise
    {'U', 0.0f, 30.0f},   // up
    {'D', 0.0f, -15.0f},  // down
};

const Turn* turnFor(char key) {
  const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  for (const Turn& t : kTurns)
    if (t.key == k) return &t;
  return nullptr;
}

// The result refers to an entry of the constant table, so it stays valid after the return.
const Turn& askTurn(Surface& surface, int colour) {
  while (true) {
    surface.BLANK(15, 23, 78, 24);
    surface.CURSET(18, 23);
    surface.TEXT("R = counterclockwise (90 deg)        U = up (30 deg)   |", colour, 0);
    surface.CURSET(18, 24);
    surface.TEXT("B = clockwise (30 deg)               D = down (15 deg) |", colour, 0);
    surface.INPUTC(78, 24, "|", &surface.viewAnswers.direction, 1, colour);
    if (const Turn* t = turnFor(surface.viewAnswers.direction)) return *t;
  }
}

// Elevation stays below vertical and off exactly zero; a negative one
// becomes edge-on (0).
float limitElevation(float e) {
  // At 90 degrees the tangent in SPN has no finite value; at 89.9 it is about 573.
  if (e >= 90.0f) return 89.9f;
  if (e < 0.0f) return 0.0f;
  if (e == 0.0f) return 0.00001f;
  return e;
}

float wrapAzimuth(float a) {
  // One correction is enough for a start within 0 to 360, since no turn exceeds 90 degrees: 30 -
  // 90 = -60 becomes 300.
  if (a > 360.0f) return a - 360.0f;
  if (a < 0.0f) return a + 360.0f;
  if (a == 360.0f) return 0.0f;
  return a;
}

}  // namespace

void Surface::SPN(View& view, int ISCR) {
  const Turn& t = askTurn(*this, promptColour(ISCR));
  view.AZIM = wrapAzimuth(view.AZIM + t.azimuth);
  view.ELEV = limitElevation(view.ELEV + t.elevation);
  // VX and VY keep the eye 256 from the vertical axis, so raising the elevation only increases VZ.
  view.VX = 256.0f * std::cos(view.AZIM * kDegree);
  view.VY = 256.0f * std::sin(view.AZIM * kDegree);
  view.VZ = 256.0f * std::tan(view.ELEV * kDegree);
}

}  // namespace bw
