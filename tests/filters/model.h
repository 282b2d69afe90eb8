// The analytic responses of the filters, in double precision, as functions
// of an element's wavenumber: what the weightings are checked against.
#pragma once
#include <cmath>

namespace bw::filtertest {

// Offset of index i (1-based) from the zero wavenumber, folded: elements
// beyond n/2 + 1 carry the negative wavenumbers.
inline int folded(int i, int n) { return i <= n / 2 + 1 ? i - 1 : n + 1 - i; }

// |k| of element (i, j) of an nrow by ncol spectrum, in cycles per interval.
inline double radial(int i, int j, int nrow, int ncol) {
  const double u = static_cast<double>(folded(i, nrow)) / nrow;
  const double v = static_cast<double>(folded(j, ncol)) / ncol;
  return std::sqrt(u * u + v * v);
}

// Butterworth responses with the cutoff wavelength c, exponent 16.
inline double lowPass(double c, double k) { return 1.0 / std::sqrt(1.0 + std::pow(c * k, 16)); }
inline double highPass(double c, double k) { return std::sqrt(1.0 - 1.0 / (1.0 + std::pow(c * k, 16))); }
inline double bandPass(double wmax, double wmin, double k) { return lowPass(wmin, k) * highPass(wmax, k); }
inline double bandReject(double wmax, double wmin, double k) { return lowPass(wmax, k) + highPass(wmin, k); }

// Continuation to height h and the vertical derivative of order n, with 2 pi
// taken as 6.28318 like the operators take it.
inline constexpr double kTwoPi = 6.28318;
inline double continuation(double h, double k) { return std::exp(-kTwoPi * h * k); }
inline double derivative(int n, double k) { return std::pow(kTwoPi * k, n); }

}  // namespace bw::filtertest
