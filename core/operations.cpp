#include "brackwen/operations.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace brackwen {

namespace {

// r^16, the Butterworth order squared, by repeated squaring of r^2.
double power16(double k, double wavelength) {
  double p = (k * wavelength) * (k * wavelength);
  p *= p;
  p *= p;
  return p * p;
}

double lowPass(double k, double wavelength) { return std::sqrt(1.0 / (1.0 + power16(k, wavelength))); }

double highPass(double k, double wavelength) { return std::sqrt(1.0 - 1.0 / (1.0 + power16(k, wavelength))); }

// The pie-slice factor of one element as the full spectrum gives it, before
// the element is paired with its conjugate.
double sliceAt(const Slice& s, long p, long q, double ku, double kv, const Shape& sh) {
  if (p == 0 && q == 0) return 1;
  if (q == 0) return s.zeroNinety ? 0 : 1;
  if (p == 0) return s.zeroZero ? 0 : 1;
  const bool positive = (p > 0) != (q > 0);
  float theta;
  if (sh.gridUnits) {
    // The menu's azimuths: from the 1-based element indices, and its
    // quadrants, which leave the highest second-index wavenumber of the
    // negative first-index half alone.
    if (sh.N2 % 2 == 0 && q == sh.N2 / 2 && p < 0) return 1;
    theta = std::atan(static_cast<float>(std::labs(p) + 1) / static_cast<float>(std::labs(q) + 1));
  } else {
    theta = static_cast<float>(std::atan(std::fabs(ku) / std::fabs(kv)));
  }
  return sliceFactor(s, positive, positive ? theta : -theta);
}

long negate(long p, long n) { return (n % 2 == 0 && p == n / 2) ? p : -p; }

double gaussianLowPass(double k, double wavelength) {
  const double r = k * wavelength;
  return std::exp(-std::numbers::ln2 * r * r);
}

}  // namespace

bool keepsMean(const Operation& op) {
  switch (op.kind) {
    case OpKind::LowPass:
    case OpKind::Continue:
    case OpKind::Azimuth:
    case OpKind::BandReject:
    case OpKind::GaussianLowPass: return true;
    default: return false;
  }
}

double factor(const Operation& op, const Wave& w, const Shape& s) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  switch (op.kind) {
    case OpKind::LowPass: return lowPass(w.k, op.a);
    case OpKind::HighPass: return highPass(w.k, op.a);
    case OpKind::BandPass: return lowPass(w.k, op.b) * highPass(w.k, op.a);
    case OpKind::BandReject: return lowPass(w.k, op.a) + highPass(w.k, op.b);
    case OpKind::Continue: return std::exp(-kTwoPi * op.a * w.k);
    case OpKind::Derivative: return std::pow(kTwoPi * w.k, op.order);
    case OpKind::Azimuth: {
      // The grid is real: an element and its conjugate partner share one
      // factor, the mean of theirs where the slice treats them apart.
      const double here = sliceAt(op.slice, w.p, w.q, w.ku, w.kv, s);
      const double there = sliceAt(op.slice, negate(w.p, s.N1), negate(w.q, s.N2), -w.ku, -w.kv, s);
      return 0.5 * (here + there);
    }
    case OpKind::GaussianLowPass: return gaussianLowPass(w.k, op.a);
  }
  return 1;
}

std::string describe(const Operation& op) {
  std::ostringstream o;
  switch (op.kind) {
    case OpKind::LowPass: o << "low-pass " << op.a; break;
    case OpKind::HighPass: o << "high-pass " << op.a; break;
    case OpKind::BandPass: o << "band-pass " << op.a << "," << op.b; break;
    case OpKind::BandReject: o << "band rejection " << op.a << "," << op.b; break;
    case OpKind::Continue: o << "continuation " << op.a; break;
    case OpKind::Derivative: o << "derivative " << op.order; break;
    case OpKind::Azimuth: o << "azimuth filter"; break;
    case OpKind::GaussianLowPass: o << "Gaussian low-pass " << op.a; break;
  }
  return o.str();
}

}  // namespace brackwen
