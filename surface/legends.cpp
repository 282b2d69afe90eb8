/*
 * Draws the frame beside a surface: a fixed set of axes, a second set turned by the azimuth, and
 * the height legend. DRWCRD picks the row scale and the colours from the screen number, then
 * passes both down to the two diagrams. Lines are placed in pixels and labels in character cells,
 * with CONVPT turning one into the other where a label has to follow a moving axis. The cell size
 * in PLOTST must therefore suit the current screen before the drawing starts.
 */
#include "fourier/constants.h"
#include "surface/surface.h"

#include <cmath>
#include <string_view>

namespace bw {

namespace {

constexpr float kQuarterTurn = 1.5707f;

struct Colours {
  int x, y, z, title, low, high;
};
// The last three entries match bandColour in the drawing code: light red (title) also marks the
// middle band, light blue the lowest and yellow the highest. Change them together, or the legend
// no longer explains the surface.
constexpr Colours kEgaColours{ega::kLightCyan, ega::kLightGreen, ega::kLightMagenta,
                              ega::kLightRed,  ega::kLightBlue,  ega::kYellow};
constexpr Colours kCgaColours{kCgaForeground, kCgaForeground, kCgaForeground,
                              kCgaForeground, kCgaForeground, kCgaForeground};

// All rows of the diagrams are designed for 350 lines and scaled by f.
int scaled(float f, float row) { return static_cast<int>(f * row); }

void textAt(Surface& surface, int col, int row, std::string_view s, int colour) {
  surface.CURSET(col, row);
  surface.TEXT(s, colour, 0);
}

void properDiagram(Surface& surface, float f, const Colours& k) {
  // Only pixel rows are scaled: 55 stays 55 on EGA and becomes 27 on CGA. Columns and the text
  // cells below are the same on both screens.
  const int oy = scaled(f, 55);
  surface.LIN(40, oy, 7, scaled(f, 70), k.x);
  textAt(surface, 0, 5, "x|", k.x);
  surface.LIN(40, oy, 75, oy, k.y);
  textAt(surface, 6, 4, "R|", k.y);
  textAt(surface, 7, 4, "o|", k.y);
  textAt(surface, 8, 4, "w|", k.y);
  textAt(surface, 9, 4, "s|", k.y);
  textAt(surface, 10, 3, "y|", k.y);
  surface.LIN(40, oy, 40, scaled(f, 25), k.z);
  textAt(surface, 5, 1, "z|", k.z);
  textAt(surface, 2, 0, "Proper:|", k.title);
}

// One axis of the View: diagram at angle theta (rows grow downwards, so
// positive angles turn clockwise), with its label beyond the end.
void viewAxis(Surface& surface, float f, float theta, std::string_view label, int colour) {
  const float c = std::cos(theta), s = std::sin(theta);
  const int endCol = static_cast<int>(35.0f * c) + 45;
  // The offset is cut to a whole row before scaling. At 30 degrees 35 * sin gives 17, so the axis
  // ends at row 177 on EGA and 88 on CGA.
  const int endRow = scaled(f, static_cast<float>(static_cast<int>(35.0f * s) + 160));
  surface.LIN(45, scaled(f, 160), endCol, endRow, colour);
  int col = 0, row = 0;
  surface.CONVPT(static_cast<int>(43.0f * c) + 45, scaled(f, static_cast<float>(static_cast<int>(43.0f * s) + 160)),
                 col, row);
  textAt(surface, col, row, label, colour);
}

void viewDiagram(Surface& surface, float f, float AZIM, const Colours& k) {
  const float a = AZIM * kDegree;
  viewAxis(surface, f, a + kQuarterTurn, " x|", k.x);
  viewAxis(surface, f, a, "y|", k.y);
  viewAxis(surface, f, -kQuarterTurn, " z|", k.z);
  textAt(surface, 3, 7, "View:|", k.title);
}

// A value beside its band, at the cell of the given pixel.
void bandValue(Surface& surface, int ix, int iy, float value, int colour) {
  int col = 0, row = 0;
  surface.CONVPT(ix, iy, col, row);
  surface.CURSET(col, row);
  surface.ROUT(value, 3, colour);
}

// The colour scale: three bars, each beside the value at its upper end.
void colourScale(Surface& surface, float ZMAX, float ZMIN, float ZA, float ZB, const Colours& k) {
  surface.BOX(5, 252, 6, 281, k.high);
  bandValue(surface, 18, 254, ZMAX, k.high);
  surface.BOX(5, 282, 6, 313, k.title);
  bandValue(surface, 18, 281, ZA, k.title);
  // These rows are unscaled because only the EGA branch comes here. The lowest bar carries two
  // values, ZB at its top and ZMIN at its foot.
  surface.BOX(5, 314, 6, 348, k.low);
  bandValue(surface, 18, 309, ZB, k.low);
  bandValue(surface, 18, 345, ZMIN, k.low);
  textAt(surface, 0, 16, "Z-scale:|", k.title);
}

void rangeFigures(Surface& surface, float ZMAX, float ZMIN) {
  surface.OUTPUT(1, 18, "Max Z = |", ZMAX, 3, 1);
  surface.OUTPUT(1, 20, "Min Z = |", ZMIN, 3, 1);
  // An origin added to both limits cancels here: limits of 12 and 2 give 10, as 10 and 0 do.
  surface.OUTPUT(1, 22, "Range = |", ZMAX - ZMIN, 3, 1);
}

}  // namespace

void Surface::CONVPT(int IX, int IY, int& ICOL, int& IROW) const {
  // Truncation gives cells counted from 0: with cells 8 pixels wide, column 88 falls in cell 11.
  ICOL = static_cast<int>(static_cast<float>(IX) / PLOTST.CHARW);
  IROW = static_cast<int>(static_cast<float>(IY) / PLOTST.CHARH);
}

void Surface::DRWCRD(float AZIM, float ZMAX, float ZMIN, float ZA, float ZB, int ISCR) {
  const bool ega = ISCR == kEgaScreen;
  const float f = ega ? 1.0f : 0.5f;
  const Colours& k = ega ? kEgaColours : kCgaColours;
  properDiagram(*this, f, k);
  viewDiagram(*this, f, AZIM, k);
  if (ega)
    colourScale(*this, ZMAX, ZMIN, ZA, ZB, k);
  else
    rangeFigures(*this, ZMAX, ZMIN);
}

}  // namespace bw
