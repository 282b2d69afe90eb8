#include "brackwen/operations.h"

#include <algorithm>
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

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180;

double gaussianLowPass(double k, double wavelength) {
  const double r = k * wavelength;
  return std::exp(-std::numbers::ln2 * r * r);
}

// (1 + A) e / (1 + A e^2), e = exp(2 pi h k): Tikhonov's regularisation of
// order zero of the plain exp(2 pi h k) (the continued field U minimises
// |U / e - V|^2 + A |U|^2 for the observed V), scaled by (1 + A) to keep the
// zero wavenumber; it rises to (1 + A) / (2 sqrt A) at e = 1 / sqrt A and
// then falls.
double dampedDown(double h, double damping, double k) {
  const double e = std::exp(kTwoPi * h * k);
  if (damping == 0) return e;
  if (!std::isfinite(e * e)) return (1 + damping) / (damping * e);
  return (1 + damping) * e / (1 + damping * e * e);
}

double continuation(const Operation& op, double k) {
  if (k == 0) return 1;  // the mean stays, however far (and inf * 0 would not be 1)
  return op.a >= 0 ? std::exp(-kTwoPi * op.a * k) : dampedDown(-op.a, op.b, k);
}

// The highest wavenumber of an even transform length stands for both signs:
// an odd factor there would not be real, and is taken as 0.
bool onNyquist(long index, long n) { return n % 2 == 0 && index == n / 2; }

// 1 / (T(field) T(magnetization)) with each T = uz + i (ux kx + uy ky) / |k|,
// its modulus taken at an inclination of at least kPoleAmplitudeInclination.
std::complex<double> reductionToPole(const Operation& op, const Wave& w) {
  if (w.k == 0) return 1;
  auto inverseT = [&](const Direction& d) {
    const double ch = std::cos(d.inc * kDegree), sh = std::sin(d.inc * kDegree);
    const double along = (std::sin(d.dec * kDegree) * w.kv + std::cos(d.dec * kDegree) * w.ku) / w.k;
    const std::complex<double> t(sh, ch * along);
    const double amplitude = std::max(std::fabs(d.inc), kPoleAmplitudeInclination) * kDegree;
    const double modulus = std::hypot(std::sin(amplitude), std::cos(amplitude) * along);
    const double size = std::abs(t);
    return size > 0 ? std::conj(t) / (size * modulus) : std::complex<double>(1 / modulus);
  };
  return inverseT(op.field) * inverseT(op.magnetization);
}

}  // namespace

ModifiersUsed applyModifiers(const Modifiers& m, std::vector<Operation>& ops) {
  ModifiersUsed used;
  for (Operation& o : ops) {
    if (o.kind == OpKind::Continue && o.a < 0 && m.damping) {
      o.b = *m.damping;
      used.damping = true;
    }
    if (o.kind == OpKind::ReduceToPole && m.magnetization) {
      o.magnetization = *m.magnetization;
      used.magnetization = true;
    }
  }
  return used;
}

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

bool isMagnitude(const Operation& op) {
  return op.kind == OpKind::HorizontalGradient || op.kind == OpKind::AnalyticSignal || op.kind == OpKind::Tilt;
}

std::complex<double> factor(const Operation& op, const Wave& w, const Shape& s) {
  constexpr std::complex<double> kI(0, 1);
  switch (op.kind) {
    case OpKind::LowPass: return lowPass(w.k, op.a);
    case OpKind::HighPass: return highPass(w.k, op.a);
    case OpKind::BandPass: return lowPass(w.k, op.b) * highPass(w.k, op.a);
    case OpKind::BandReject: return lowPass(w.k, op.a) + highPass(w.k, op.b);
    case OpKind::Continue: return continuation(op, w.k);
    case OpKind::Derivative: return std::pow(kTwoPi * w.k, op.order);
    case OpKind::Azimuth: {
      // The grid is real: an element and its conjugate partner share one
      // factor, the mean of theirs where the slice treats them apart.
      const double here = sliceAt(op.slice, w.p, w.q, w.ku, w.kv, s);
      const double there = sliceAt(op.slice, negate(w.p, s.N1), negate(w.q, s.N2), -w.ku, -w.kv, s);
      return 0.5 * (here + there);
    }
    case OpKind::DerivativeX: return onNyquist(w.q, s.N2) ? 0 : kI * (kTwoPi * w.kv);
    case OpKind::DerivativeY: return onNyquist(w.p, s.N1) ? 0 : kI * (kTwoPi * w.ku);
    case OpKind::GaussianLowPass: return gaussianLowPass(w.k, op.a);
    case OpKind::GaussianHighPass: return 1 - gaussianLowPass(w.k, op.a);
    case OpKind::ReduceToPole: return reductionToPole(op, w);
    case OpKind::HorizontalGradient:
    case OpKind::AnalyticSignal:
    case OpKind::Tilt: return 1;
  }
  return 1;
}

namespace {

// The factors of |k| alone, and of the whole wave.
template <class Value, class Factor>
void radial(const WaveRow& w, Value* f, Factor factorOf) {
  for (long b = 0; b < w.n; ++b) f[b] *= factorOf(w.k[b]);
}
Wave waveOf(const WaveRow& w, long q0, long b) { return {w.p, q0 + b, w.ku, w.kv[b], w.k[b]}; }
template <class Factor>
void each(const WaveRow& w, long q0, std::complex<double>* f, Factor factorAt) {
  for (long b = 0; b < w.n; ++b) f[b] *= factorAt(waveOf(w, q0, b));
}
template <class Factor>
void each(const WaveRow& w, long q0, double* f, Factor factorAt) {
  for (long b = 0; b < w.n; ++b) f[b] *= factorAt(waveOf(w, q0, b)).real();
}

template <class Value>
void multiplyInto(const Operation& op, const WaveRow& w, long q0, const Shape& s, Value* f) {
  // The real factors that depend on |k| alone, each its own loop; the rest
  // through factor().
  switch (op.kind) {
    case OpKind::LowPass: radial(w, f, [&](double k) { return lowPass(k, op.a); }); break;
    case OpKind::HighPass: radial(w, f, [&](double k) { return highPass(k, op.a); }); break;
    case OpKind::BandPass: radial(w, f, [&](double k) { return lowPass(k, op.b) * highPass(k, op.a); }); break;
    case OpKind::BandReject: radial(w, f, [&](double k) { return lowPass(k, op.a) + highPass(k, op.b); }); break;
    case OpKind::Continue: radial(w, f, [&](double k) { return continuation(op, k); }); break;
    case OpKind::Derivative: radial(w, f, [&](double k) { return std::pow(kTwoPi * k, op.order); }); break;
    case OpKind::GaussianLowPass: radial(w, f, [&](double k) { return gaussianLowPass(k, op.a); }); break;
    case OpKind::GaussianHighPass: radial(w, f, [&](double k) { return 1 - gaussianLowPass(k, op.a); }); break;
    default: each(w, q0, f, [&](const Wave& x) { return factor(op, x, s); });
  }
}

}  // namespace

bool hasRealFactor(const Operation& op) {
  return op.kind != OpKind::DerivativeX && op.kind != OpKind::DerivativeY && op.kind != OpKind::ReduceToPole;
}

void multiplyFactors(const Operation& op, const WaveRow& w, const Shape& s, std::complex<double>* f) {
  multiplyInto(op, w, 0, s, f);
}

void multiplyFactors(const Operation& op, const WaveRow& w, const Shape& s, double* f) { multiplyInto(op, w, 0, s, f); }

void multiplyFactors(const Operation& op, const WaveRow& w, long q0, const Shape& s, std::complex<double>* f) {
  multiplyInto(op, w, q0, s, f);
}

void multiplyFactors(const Operation& op, const WaveRow& w, long q0, const Shape& s, double* f) {
  multiplyInto(op, w, q0, s, f);
}

double continuationGain(const std::vector<Operation>& ops, double dx, double dy) {
  const double k = 1 / (2 * std::min(dx, dy));
  double gain = 1;
  for (const Operation& op : ops)
    if (op.kind == OpKind::Continue) gain *= continuation(op, k);
  return gain;
}

std::string describe(const Operation& op) {
  std::ostringstream o;
  switch (op.kind) {
    case OpKind::LowPass: o << "low-pass " << op.a; break;
    case OpKind::HighPass: o << "high-pass " << op.a; break;
    case OpKind::BandPass: o << "band-pass " << op.a << "," << op.b; break;
    case OpKind::BandReject: o << "band rejection " << op.a << "," << op.b; break;
    case OpKind::Continue:
      o << "continuation " << op.a;
      if (op.b > 0) o << " damped " << op.b;
      break;
    case OpKind::Derivative: o << "derivative " << op.order; break;
    case OpKind::Azimuth: o << "azimuth filter"; break;
    case OpKind::DerivativeX: o << "derivative along X"; break;
    case OpKind::DerivativeY: o << "derivative along Y"; break;
    case OpKind::GaussianLowPass: o << "Gaussian low-pass " << op.a; break;
    case OpKind::GaussianHighPass: o << "Gaussian high-pass " << op.a; break;
    case OpKind::ReduceToPole:
      o << "reduction to the pole " << op.field.inc << "," << op.field.dec << " (magnetization " << op.magnetization.inc
        << "," << op.magnetization.dec << ")";
      break;
    case OpKind::HorizontalGradient: o << "horizontal gradient"; break;
    case OpKind::AnalyticSignal: o << "analytic signal"; break;
    case OpKind::Tilt: o << "tilt"; break;
  }
  return o.str();
}

}  // namespace brackwen
