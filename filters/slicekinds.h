// The kinds of azimuth (strike) slice, shared by the menu's A and the
// workbench's --azimuth: how a typed azimuth folds into -90..90 degrees,
// which spectral axis lines a folded pair zeroes, and which quadrant
// weightings it applies with which bounds.
#pragma once
#include <array>
#include <optional>

#include "fourier/constants.h"

namespace bw::slice {

inline constexpr float kMargin = 7.0f;  // degrees halved on either side of the slice

// Folds a typed azimuth into -90..90 degrees; none beyond +-360.
inline std::optional<float> fold(float az) {
  if (az > 90 && az < 270) return az - 180;
  if (az >= 270 && az <= 360) return az - 360;
  if (az >= -270 && az < -90) return az + 180;
  if (az >= -360 && az < -270) return az + 360;
  if (az < -360 || az > 360) return std::nullopt;
  return az;
}

// Whether a folded pair zeroes the spectral line of the trends along the
// second index (azimuth +-90), and that of the trends along the first
// index (azimuth 0).
inline bool slicesNinety(float AZ1, float AZ2) {
  return (0 <= AZ2 && AZ2 < AZ1) || (AZ2 < AZ1 && AZ1 <= 0) || (AZ2 <= 0 && 0 <= AZ1 && AZ1 < 90) || AZ1 == -90 ||
         AZ2 == 90;
}

inline bool slicesZero(float AZ1, float AZ2) {
  return (0 <= AZ2 && AZ2 < AZ1) || (AZ2 < AZ1 && AZ1 <= 0) || (AZ1 < 0 && 0 < AZ2) || AZ1 == 0 || AZ2 == 0;
}

// The bounds a quadrant call is given: the margins and edges of the typed
// range, or fixed bounds at 0 and +-90 degrees (1.5707 and 1.5708 both act as
// 90, no element lying that close) and -1.708, which acts as no margin.
enum Bound { M1, E1, E2, M2, ZERO, UP7, UP8, DOWN7, DOWN8, NOMARGIN, kBounds };

// Their values, in radians, for a folded pair.
inline std::array<float, kBounds> bounds(float AZ1, float AZ2) {
  return {(AZ1 - kMargin) * kDegree,
          AZ1 * kDegree,
          AZ2 * kDegree,
          (AZ2 + kMargin) * kDegree,
          0.0f,
          1.5707f,
          1.5708f,
          -1.5707f,
          -1.5708f,
          -1.708f};
}

struct QuadrantCall {
  bool positive;  // the quadrant of azimuths 0..90 (AZFLT2), else -90..0 (AZFLT1)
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
// clang-format off
inline constexpr SliceCase kSliceCases[] = {
    {[](float a1, float a2) { return a1 < a2 && a2 <= 0; }, 1, {{false, M1, E1, E2, M2}}},
    {[](float a1, float a2) { return 0 <= a1 && a1 < a2; }, 1, {{true, M1, E1, E2, M2}}},
    {[](float a1, float a2) { return a1 < 0 && 0 < a2; },   2, {{false, M1, E1, ZERO, M2}, {true, M1, ZERO, E2, M2}}},
    {[](float a1, float a2) { return a2 <= 0 && 0 <= a1 && a1 < 90; },  // through 90, or both 0
                                                            2, {{true, M1, E1, UP7, M2}, {false, NOMARGIN, DOWN8, E2, M2}}},
    {[](float a1, float a2) { return a2 < a1 && a1 < 0; },  3, {{true, M1, ZERO, UP8, M2}, {false, M1, E1, ZERO, M2},
                                                                {false, NOMARGIN, DOWN7, E2, M2}}},
    {[](float a1, float a2) { return 0 < a2 && a2 < a1; },  3, {{true, M1, ZERO, E2, M2}, {true, M1, E1, UP8, M2},
                                                                {false, NOMARGIN, DOWN7, ZERO, M2}}},
};
// clang-format on

// The kind of slice of a folded pair, or nullptr when it weights no quadrant.
inline const SliceCase* sliceCase(float AZ1, float AZ2) {
  for (const SliceCase& c : kSliceCases)
    if (c.applies(AZ1, AZ2)) return &c;
  return nullptr;
}

}  // namespace bw::slice
