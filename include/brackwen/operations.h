// The operations of `brackwen filter`, each a factor of the wavenumber
// (k = (kx, ky), |k| in cycles per unit: map unit, or grid interval with
// --units grid; x east along the columns, y north along the rows, z down):
//
//   low-pass WL       sqrt(1 / (1 + r^16)),      r = |k| WL
//   high-pass WL      sqrt(1 - 1 / (1 + r^16))
//   band-pass L,S     low-pass S times high-pass L
//   band-reject L,S   low-pass L plus high-pass S
//   continue H        exp(-2 pi H |k|), H > 0 upward; below (H < 0) with a
//                     damping A > 0: (1 + A) e / (1 + A e^2), e = exp(2 pi |H| |k|)
//   derivative N      (2 pi |k|)^N, downward
//   azimuth A1,A2     the pie slice of strike.h
//   derivative-x      i 2 pi kx (per unit east)
//   derivative-y      i 2 pi ky (per unit north)
//   gaussian low WL   exp(-ln 2 (WL |k|)^2), exactly 1/2 at WL
//   gaussian high WL  1 minus the Gaussian low-pass
//   reduction to the pole   1 / (T(field) T(magnetization)), where for a
//                     direction of unit vector (ux, uy, uz)
//                     T = uz + i (ux kx + uy ky) / |k|; the amplitude |T| is
//                     taken at an inclination of at least kPoleAmplitudeInclination
//
// and the magnitudes, which are not linear and end a chain: the horizontal
// gradient sqrt(dx^2 + dy^2), the analytic signal sqrt(dx^2 + dy^2 + dz^2)
// (per unit) and the tilt atan2(dz, sqrt(dx^2 + dy^2)) in degrees, from the
// three first derivatives of the chain's result.
#pragma once
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "brackwen/strike.h"

namespace brackwen {

enum class OpKind {
  LowPass,
  HighPass,
  BandPass,
  BandReject,
  Continue,
  Derivative,
  Azimuth,
  DerivativeX,
  DerivativeY,
  GaussianLowPass,
  GaussianHighPass,
  ReduceToPole,
  HorizontalGradient,
  AnalyticSignal,
  Tilt,
};

// A direction of the main field or of the magnetisation, in degrees:
// inclination down from the horizontal, declination east of north.
struct Direction {
  double inc = 90, dec = 0;
};

// Below this inclination (degrees, either sign) the reduction to the pole
// takes the amplitude of its factor at this inclination and only the phase
// at the true one, so that the factor stays below 1 / sin^2 of it.
inline constexpr double kPoleAmplitudeInclination = 20;

struct Operation {
  OpKind kind;
  double a = 0, b = 0;                       // wavelength(s) or height; b: the damping A of a downward continuation
  int order = 0;                             // of the derivative
  Slice slice;                               // of the azimuth filter
  Direction field = {}, magnetization = {};  // of the reduction to the pole
};

// The modifiers of a chain, each given once for the operations it goes
// with: the damping A of every downward continuation, the direction of the
// magnetisation of every reduction to the pole.
struct Modifiers {
  std::optional<double> damping;
  std::optional<Direction> magnetization;
};

// Which modifiers found an operation to go with.
struct ModifiersUsed {
  bool damping = false, magnetization = false;
};

// Gives the operations of `ops` their modifiers; changes `ops`, throws
// nothing. A modifier that is given and not used is the caller's to refuse.
ModifiersUsed applyModifiers(const Modifiers& m, std::vector<Operation>& ops);

// True for the operations that keep the zero wavenumber, after which the
// plane removed before the transform is put back.
bool keepsMean(const Operation& op);

// True for the magnitudes, which end a chain of operations.
bool isMagnitude(const Operation& op);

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

// The factor of one linear operation for one element (1 for a magnitude,
// which filterGrid computes from the derivatives).
std::complex<double> factor(const Operation& op, const Wave& w, const Shape& s);

// A row of n elements of the spectrum: p and ku shared, element b at q = b
// with kv[b] and k[b].
struct WaveRow {
  long p;
  double ku;
  const double* kv;
  const double* k;
  long n;
  Wave at(long b) const { return {p, b, ku, kv[b], k[b]}; }
};

// The factors of one linear operation for the elements of the row
// multiplied into f[0..n): factor() element by element, the kind of the
// operation told once for them all. Changes f only.
void multiplyFactors(const Operation& op, const WaveRow& row, const Shape& s, std::complex<double>* f);

// True for the operations whose factors are real (all but the horizontal
// derivatives and the reduction to the pole).
bool hasRealFactor(const Operation& op);

// The same for real factors (hasRealFactor(op)), into f[0..n) of reals.
void multiplyFactors(const Operation& op, const WaveRow& row, const Shape& s, double* f);

// The same two for a part of a row: element b of `row` is at q = q0 + b.
void multiplyFactors(const Operation& op, const WaveRow& row, long q0, const Shape& s, std::complex<double>* f);
void multiplyFactors(const Operation& op, const WaveRow& row, long q0, const Shape& s, double* f);

// The gain of the operations at the shortest wavelength that a grid of
// spacing dx, dy holds (two intervals of the finer axis), from their
// continuations alone; above 1 they continue down. Changes nothing.
double continuationGain(const std::vector<Operation>& ops, double dx, double dy);

// A short description for messages: "low-pass 8".
std::string describe(const Operation& op);

}  // namespace brackwen
