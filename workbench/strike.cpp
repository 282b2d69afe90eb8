#include "workbench/strike.h"

namespace bw::wb {

namespace {

constexpr float kRadian = 0.0174533f;  // one degree
constexpr float kMargin = 7.0f;        // degrees halved beyond either edge

std::optional<float> fold(float az) {
  if (az > 90 && az < 270) return az - 180;
  if (az >= 270 && az <= 360) return az - 360;
  if (az >= -270 && az < -90) return az + 180;
  if (az >= -360 && az < -270) return az + 360;
  if (az < -360 || az > 360) return std::nullopt;
  return az;
}

// Bounds of a call: the typed range's margins and edges, or fixed bounds at
// 0 and +-90 degrees (1.5707 and 1.5708 both act as 90, no element lying that
// close to it) and -1.708, which acts as no margin.
enum Bound { M1, E1, E2, M2, ZERO, UP7, UP8, DOWN7, DOWN8, NOMARGIN, kBounds };

struct Call {
  bool positive;
  Bound marglo, edgelo, edgehi, marghi;
};

struct Case {
  bool (*applies)(float a1, float a2);
  int count;
  Call calls[3];
};

// Tested from the top; a pair that matches no row (equal azimuths other than
// 0, or 90 with an upper azimuth up to 0) weights no quadrant.
constexpr Case kCases[] = {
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

}  // namespace

SliceOrRefusal makeSlice(float from, float to) {
  if (to < from) return {std::nullopt, "the first angle must be less than the second"};
  const std::optional<float> f1 = fold(from), f2 = fold(to);
  if (!f1 || !f2) return {std::nullopt, "azimuths lie between -360 and 360 degrees"};
  const float a1 = *f1, a2 = *f2;
  Slice s;
  s.zeroNinety =
      (0 <= a2 && a2 < a1) || (a2 < a1 && a1 <= 0) || (a2 <= 0 && 0 <= a1 && a1 < 90) || a1 == -90 || a2 == 90;
  s.zeroZero = (0 <= a2 && a2 < a1) || (a2 < a1 && a1 <= 0) || (a1 < 0 && 0 < a2) || a1 == 0 || a2 == 0;
  const float bounds[kBounds] = {(a1 - kMargin) * kRadian,
                                 a1 * kRadian,
                                 a2 * kRadian,
                                 (a2 + kMargin) * kRadian,
                                 0.0f,
                                 1.5707f,
                                 1.5708f,
                                 -1.5707f,
                                 -1.5708f,
                                 -1.708f};
  for (const Case& c : kCases) {
    if (!c.applies(a1, a2)) continue;
    for (int n = 0; n < c.count; ++n) {
      const Call& k = c.calls[n];
      s.ranges.push_back({k.positive, bounds[k.marglo], bounds[k.edgelo], bounds[k.edgehi], bounds[k.marghi]});
    }
    break;
  }
  return {s, {}};
}

double sliceFactor(const Slice& s, bool positive, float theta) {
  double f = 1;
  for (const SliceRange& r : s.ranges) {
    if (r.positive != positive) continue;
    const bool inMargin = (r.marglo <= theta && theta < r.edgelo) || (r.edgehi < theta && theta <= r.marghi);
    if (r.edgelo <= theta && theta <= r.edgehi)
      f = 0;
    else if (inMargin)
      f *= 0.5;
  }
  return f;
}

}  // namespace bw::wb
