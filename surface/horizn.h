// HORIZN, the working block of the surface display: the floating horizon
// and the view matrices.
#pragma once
#include <cstdint>

namespace bw {

inline constexpr int kHorizonColumns = 640;

// A 3 by 3 matrix of 4-byte reals held column by column, indexed from 1.
struct Mat3 {
  float v[9];
  float& operator()(int i, int j) { return v[(j - 1) * 3 + (i - 1)]; }
  float operator()(int i, int j) const { return v[(j - 1) * 3 + (i - 1)]; }
};

struct Horizn {
  // Entry c - 1 holds the highest screen row (the smallest number) drawn so
  // far in pixel column c, for c = 1 to 640.
  std::int32_t IYTOP[kHorizonColumns];
  Mat3 AZIMM;  // rotation about the vertical axis
  Mat3 ELEVM;  // rotation about the second axis
  Mat3 VIEWM;  // ELEVM x AZIMM
};

}  // namespace bw
