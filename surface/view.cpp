/*
 * Turns an eye position into a rotation, projects grid nodes through it and fits the result to the
 * screen. setViewMatrices has to run first, because project reads the matrix it leaves in
 * HORIZN.VIEWM, and the L given to project has to be eyeDistance of that same view. RENDOFF then
 * visits the nodes through a NodeOrder and derives scales and offsets, which toScreen applies to
 * each projected point.
 */
#include "surface/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace bw {

namespace {

// Slightly below pi/4 (0.785398), so the start view's VX comes out a trifle larger than its VY.
constexpr float kStartRadians = 0.785385f;  // 45 degrees, as the start view takes it
constexpr float kEye = 256.0f;
constexpr float kFocal = 2133.0f;
constexpr int kBoxColumn = 400;

// The node order of each azimuth quadrant (0-90, 90-180, 180-270, 270-360).
struct Quadrant {
  bool rowsOuter, flipX, flipY;
};
constexpr Quadrant kQuadrants[] = {
    {true, true, false},    // X = NROW + 1 - I, Y = J
    {false, true, true},    // X = NROW + 1 - J, Y = NCOL + 1 - I
    {true, false, true},    // X = I,            Y = NCOL + 1 - J
    {false, false, false},  // X = J,            Y = I
};

// Truncation towards zero that cannot overflow: results are held within
// +-2^30 and a value that is not a number counts as 0.
int truncSaturated(float v) {
  // 2^30 is exact in a float, and adding a small offset such as kBoxColumn to it still fits an
  // int.
  constexpr float kLimit = 1073741824.0f;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

View startView() {
  return View{45.0f, 45.0f, kEye * std::cos(kStartRadians), kEye * std::sin(kStartRadians),
              kEye * std::tan(kStartRadians)};
}

float eyeDistance(const View& view) {
  const float h = std::sqrt(view.VX * view.VX + view.VY * view.VY);
  return std::sqrt(h * h + view.VZ * view.VZ);
}

// The first row of VIEWM becomes the unit vector towards the eye, (VX, VY, VZ) / l; the second is
// horizontal and the third points upwards. VX and VY must not both be zero, as h is a divisor.
void Surface::setViewMatrices(const View& view) {
  Mat3& a = HORIZN.AZIMM;
  Mat3& e = HORIZN.ELEVM;
  Mat3& m = HORIZN.VIEWM;
  // The product below is summed into m, so m has to start from zero.
  a = e = m = Mat3{};
  const float h = std::sqrt(view.VX * view.VX + view.VY * view.VY);
  const float l = eyeDistance(view);
  a(1, 1) = view.VX / h;
  a(1, 2) = view.VY / h;
  a(2, 1) = -view.VY / h;
  a(2, 2) = view.VX / h;
  a(3, 3) = 1.0f;
  e(1, 1) = h / l;
  e(1, 3) = view.VZ / l;
  e(2, 2) = 1.0f;
  e(3, 1) = -view.VZ / l;
  e(3, 3) = h / l;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      for (int k = 1; k <= 3; ++k) m(i, j) = m(i, j) + e(i, k) * a(k, j);
}

// Swaps first, then flips. With quadrant 0 and 64 rows, I = 1, J = 5 gives X = 64, Y = 5.
Node NodeOrder::at(int I, int J) const {
  int x = rowsOuter ? I : J;
  int y = rowsOuter ? J : I;
  if (flipX) x = nrow + 1 - x;
  if (flipY) y = ncol + 1 - y;
  return Node{x, y};
}

NodeOrder nodeOrder(float AZIM, int NROW, int NCOL) {
  // An azimuth of exactly 90 belongs to quadrant 1; the clamp keeps 360 in the last one.
  const int q = std::clamp(static_cast<int>(AZIM / 90.0f), 0, static_cast<int>(std::size(kQuadrants)) - 1);
  const Quadrant& k = kQuadrants[q];
  return NodeOrder{k.rowsOuter ? NROW : NCOL, k.rowsOuter ? NCOL : NROW, NROW, NCOL, k.rowsOuter, k.flipX, k.flipY};
}

// A 64 by 32 grid with R = 10 and RELIEF = 0.5 gives 3.2, so the range is drawn 32 units high,
// half of 64.
float verticalScale(int NROW, int NCOL, float R, float RELIEF) {
  const int n = std::max(NROW, NCOL);
  return static_cast<float>(n) / R * RELIEF;
}

Projected Surface::project(int X, int Y, float ZS, float L) const {
  const Mat3& m = HORIZN.VIEWM;
  const float x = static_cast<float>(X), y = static_cast<float>(Y);
  const float u = m(1, 1) * x + m(1, 2) * y + m(1, 3) * ZS;
  const float v = m(2, 1) * x + m(2, 2) * y + m(2, 3) * ZS;
  const float w = m(3, 1) * x + m(3, 2) * y + m(3, 3) * ZS;
  // u is measured towards the eye, which lies at u = L; nearer nodes get a larger factor.
  const float f = -(kFocal / (u - L));
  return Projected{f * v, f * w};
}

Fit Surface::RENDOFF(const Plane& z, const NodeOrder& order, float ZSCALE, float L, float PLTHGT, float PLTWID,
                     int ISCR) const {
  float pvmax = -100000.0f, pvmin = 100000.0f, pwmax = -100000.0f, pwmin = 100000.0f;
  for (int i = 1; i <= order.N1; ++i)
    for (int j = 1; j <= order.N2; ++j) {
      const Node n = order.at(i, j);
      const Projected p = project(n.X, n.Y, ZSCALE * drawnValue(z, n.X, n.Y), L);
      // One node at the eye would otherwise make the whole fit infinite.
      if (!std::isfinite(p.PV) || !std::isfinite(p.PW)) continue;
      if (p.PV > pvmax) pvmax = p.PV;
      if (p.PV < pvmin) pvmin = p.PV;
      if (p.PW > pwmax) pwmax = p.PW;
      if (p.PW < pwmin) pwmin = p.PW;
    }
  // The small addend keeps the divisors below from being zero when all points share one
  // coordinate.
  const float dv = pvmax - pvmin + 0.000001f;
  const float dw = pwmax - pwmin + 0.000001f;
  Fit fit{};
  fit.SX = PLTWID / dv;
  fit.SY = PLTHGT / dw;
  // Centres the range on the box: PV from -100 to 300 at SX = 1 gives XC = 300, so the ends land
  // on columns 200 and 600. YC has the opposite sign because rows count downwards.
  fit.XC = kBoxColumn - truncSaturated(fit.SX * (pvmax + pvmin) / 2.0f);
  fit.YC = truncSaturated(fit.SY * (pwmax + pwmin) / 2.0f) + (ISCR == kCgaScreen ? 90 : 164);
  return fit;
}

bool toScreen(const Fit& fit, Projected p, int& col, int& row) {
  const float across = p.PV * fit.SX, up = p.PW * fit.SY;
  if (!std::isfinite(across) || !std::isfinite(up)) return false;
  // Two saturated values can sum past 2^31, hence 64 bits. col and row are left untouched when the
  // point is refused.
  const std::int64_t c = std::int64_t{fit.XC} + truncSaturated(across);
  const std::int64_t r = std::int64_t{fit.YC} - truncSaturated(up);
  if (c < -kFarthest || c > kFarthest || r < -kFarthest || r > kFarthest) return false;
  col = static_cast<int>(c);
  row = static_cast<int>(r);
  return true;
}

}  // namespace bw
