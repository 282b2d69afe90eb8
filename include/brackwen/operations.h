// The operations of `brackwen filter`, each a real factor of the wavenumber:
//
//   low-pass WL       sqrt(1 / (1 + r^16)),      r = |k| WL
//   high-pass WL      sqrt(1 - 1 / (1 + r^16))
//   band-pass L,S     low-pass S times high-pass L
//   band-reject L,S   low-pass L plus high-pass S
//   continue H        exp(-2 pi H |k|), H > 0 upward
//   derivative N      (2 pi |k|)^N
//   azimuth A1,A2     the pie slice of strike.h
//   gaussian low WL   exp(-ln 2 (WL |k|)^2), exactly 1/2 at WL
//
// |k| in cycles per unit (map unit, or grid interval with --units grid).
#pragma once
#include <string>
#include <vector>

#include "brackwen/strike.h"

namespace brackwen {

enum class OpKind { LowPass, HighPass, BandPass, BandReject, Continue, Derivative, Azimuth, GaussianLowPass };

struct Operation {
  OpKind kind;
  double a = 0, b = 0;  // wavelength(s) or height
  int order = 0;        // of the derivative
  Slice slice;          // of the azimuth filter
};

// True for the operations that keep the zero wavenumber, after which the
// plane removed before the transform is put back.
bool keepsMean(const Operation& op);

// Where an element of the spectrum lies. p and q count cycles across the
// transform along the rows and the columns (signed; the highest wavenumber
// of an even size counts as positive); ku and kv are the wavenumbers in
// cycles per unit along Y and X.
struct Wave {
  long p, q;
  double ku, kv, k;
};

// The shape of the transform, which the azimuth of an element depends on.
struct Shape {
  long N1, N2;
  bool gridUnits;  // azimuths from the element indices, as the menu takes them
};

// The factor of one operation for one element.
double factor(const Operation& op, const Wave& w, const Shape& s);

// A short description for messages: "low-pass 8".
std::string describe(const Operation& op);

}  // namespace brackwen
