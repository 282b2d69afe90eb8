// The straight segments of a spectrum by dynamic programming over where
// they break: the least weighted misfit with one, two, ... segments, then
// the number whose misfit plus a cost per segment (the Bayesian information
// criterion's three parameters each: two of the line, one of its break) is
// the least.
#include <cmath>
#include <limits>

#include "brackwen/spectrum.h"

namespace brackwen {

namespace {

constexpr int kMostSegments = 4, kFewestRings = 6;

// Sums of the weighted points from the first to each, for the misfit of a
// line over any run of them in constant time.
class Runs {
 public:
  explicit Runs(const std::vector<SpectrumBin>& bins) {
    sums_.push_back({});
    for (const SpectrumBin& b : bins) {
      if (!(b.power > 0)) continue;
      const double w = b.independent, k = b.k, y = std::log(b.power);
      Sums s = sums_.back();
      s.w += w, s.k += w * k, s.y += w * y, s.kk += w * k * k, s.ky += w * k * y, s.yy += w * y * y;
      sums_.push_back(s);
      k_.push_back(k);
    }
  }
  int size() const { return static_cast<int>(k_.size()); }
  double k(int i) const { return k_[static_cast<std::size_t>(i)]; }

  // The weighted squares about the best line through points i..j-1.
  double misfit(int i, int j) const {
    const Sums& a = sums_[static_cast<std::size_t>(i)];
    const Sums& b = sums_[static_cast<std::size_t>(j)];
    const double w = b.w - a.w, sk = b.k - a.k, sy = b.y - a.y;
    const double kk = b.kk - a.kk - sk * sk / w, ky = b.ky - a.ky - sk * sy / w, yy = b.yy - a.yy - sy * sy / w;
    return std::max(0.0, yy - ky * ky / kk);
  }

 private:
  struct Sums {
    double w = 0, k = 0, y = 0, kk = 0, ky = 0, yy = 0;
  };
  std::vector<Sums> sums_;
  std::vector<double> k_;
};

}  // namespace

std::vector<DepthFit> depthSegments(const std::vector<SpectrumBin>& bins) {
  const Runs runs(bins);
  const int n = runs.size();
  if (n < kFewestRings)
    throw Error(ErrorCode::ComputeFailed,
                "--depth auto: fewer than " + std::to_string(kFewestRings) + " wavenumbers of the spectrum have power");
  constexpr double kNone = std::numeric_limits<double>::infinity();
  const int most = std::min(kMostSegments, n / kFewestRings);
  // best[m][j]: the least misfit of points 0..j-1 in m segments; from[m][j]
  // where the last of them starts.
  std::vector<std::vector<double>> best(most + 1, std::vector<double>(n + 1, kNone));
  std::vector<std::vector<int>> from(most + 1, std::vector<int>(n + 1, 0));
  best[0][0] = 0;
  for (int m = 1; m <= most; ++m)
    for (int j = m * kFewestRings; j <= n; ++j)
      for (int i = (m - 1) * kFewestRings; i <= j - kFewestRings; ++i) {
        if (best[m - 1][i] == kNone) continue;
        const double total = best[m - 1][i] + runs.misfit(i, j);
        if (total < best[m][j]) best[m][j] = total, from[m][j] = i;
      }
  const double cost = 3 * std::log(static_cast<double>(n));
  int chosen = 1;
  for (int m = 2; m <= most; ++m)
    if (best[m][n] + cost * m < best[chosen][n] + cost * chosen) chosen = m;

  std::vector<DepthFit> fits(static_cast<std::size_t>(chosen));
  for (int m = chosen, j = n; m >= 1; j = from[m][j], --m) {
    const int i = from[m][j];
    fits[static_cast<std::size_t>(m - 1)] = fitDepth(bins, runs.k(i), runs.k(j - 1));
  }
  return fits;
}

}  // namespace brackwen
