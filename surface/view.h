// The view geometry of the surface display: the eye, the rotation
// matrices, the order in which grid nodes are visited, the perspective
// projection and the fit of the projected surface into the screen box.
//
// Node (X, Y) is WKRE(X, Y): X = 1..NROW is the first index, Y = 1..NCOL
// the second. Heights are node values times the vertical scale, not shifted
// by the smallest value.
#pragma once

#include "fourier/blocks.h"

namespace bw {

// Where the eye is: azimuth (0 <= AZIM < 360) and elevation (0 to 89.9) in
// degrees, and the eye position derived from them.
struct View {
  float AZIM;
  float ELEV;
  float VX;  // 256 cos(azimuth)
  float VY;  // 256 sin(azimuth)
  float VZ;  // 256 tan(elevation)
};

// The view every display starts from: azimuth and elevation 45 degrees.
View startView();

// Puts the eye where AZIM and ELEV say: sets VX, VY and VZ.
void aimEye(View& view);

// L, the distance of the eye from the origin of the node coordinates.
float eyeDistance(const View& view);

struct Node {
  int X, Y;
};

// The nodes in drawing order for the quadrant of the azimuth: the outer
// index I = 1..N1 starts with the row or column of nodes nearest the eye,
// and each inner run J = 1..N2 goes from left to right on the screen.
struct NodeOrder {
  int N1, N2;
  int nrow, ncol;
  bool rowsOuter;  // I runs along the first index X (else J does)
  bool flipX;      // X counts down from NROW
  bool flipY;      // Y counts down from NCOL
  Node at(int I, int J) const;
};

NodeOrder nodeOrder(float AZIM, int NROW, int NCOL);

// ZSCALE: the range R (non-zero) spans RELIEF times the larger grid extent.
float verticalScale(int NROW, int NCOL, float R, float RELIEF);

// The value a node is drawn at: an exact zero is drawn as 0.0001.
inline float drawnValue(const Plane& z, int X, int Y) {
  const float v = z(X, Y);
  return v == 0.0f ? 0.0001f : v;
}

// A node projected onto the picture plane: F*V across, F*W upwards, with
// F = 2133 / (L - U) the perspective factor. Not finite for a node at the eye.
struct Projected {
  float PV, PW;
};

// The fit of the projected surface into the screen box.
struct Fit {
  float SX, SY;  // pixels per projected unit across and upwards
  int XC, YC;    // pixel offsets
};

// Points farther than this from the screen's corner (in pixels, either way)
// are not drawn; it keeps every line short and every column a plain integer.
inline constexpr int kFarthest = 16383;

// The screen column and row of a projected node; false when the point is
// not finite or lies beyond kFarthest.
bool toScreen(const Fit& fit, Projected p, int& col, int& row);

}  // namespace bw
