#include "brackwen/spectrum.h"

#include <cmath>
#include <numbers>

#include "core/transform.h"

namespace brackwen {

std::vector<SpectrumBin> radialSpectrum(Grid g, const ProgressCallback& progress, int threads) {
  const Treatment treatment{true, true, threads};
  Transformed t = transformForward(g, treatment, progress);
  Workspace& ws = *t.ws;
  const double step = std::max(1.0 / (ws.rows() * t.dy), 1.0 / (ws.cols() * t.dx));
  const double highest = std::min(0.5 / t.dx, 0.5 / t.dy);
  const auto rings = static_cast<std::size_t>(std::floor(highest / step + 1e-9));
  std::vector<double> power(rings + 1, 0.0), ksum(rings + 1, 0.0), count(rings + 1, 0.0);
  report(progress, 0.7, "averaging");
  for (long a = 0; a < ws.rows(); ++a) {
    const std::complex<double>* row = ws.spectrumRow(a);
    for (long b = 0; b < ws.halfCols(); ++b) {
      const Wave w = waveAt(t, a, b);
      const auto ring = static_cast<std::size_t>(std::lround(w.k / step));
      if (ring == 0 || ring > rings) continue;
      // Columns other than the first and the highest stand for their
      // conjugate partners as well.
      const double copies = (b == 0 || (ws.cols() % 2 == 0 && b == ws.cols() / 2)) ? 1 : 2;
      power[ring] += copies * std::norm(row[b] / t.scale);
      ksum[ring] += copies * w.k;
      count[ring] += copies;
    }
  }
  std::vector<SpectrumBin> bins;
  for (std::size_t r = 1; r <= rings; ++r)
    if (count[r] > 0) bins.push_back({ksum[r] / count[r], power[r] / count[r], static_cast<long>(count[r])});
  return bins;
}

DepthFit fitDepth(const std::vector<SpectrumBin>& bins, double k1, double k2) {
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const SpectrumBin& b : bins) {
    if (b.k < k1 || b.k > k2 || !(b.power > 0)) continue;
    const double y = std::log(b.power);
    n += 1, sx += b.k, sy += y, sxx += b.k * b.k, sxy += b.k * y;
  }
  if (n < 3)
    throw Error(ErrorCode::ComputeFailed, "--depth: fewer than 3 wavenumbers of the spectrum lie between " +
                                              std::to_string(k1) + " and " + std::to_string(k2));
  DepthFit f{};
  f.points = static_cast<int>(n);
  const double sxxc = sxx - sx * sx / n;
  f.b = (sxy - sx * sy / n) / sxxc;
  f.a = (sy - f.b * sx) / n;
  double rss = 0;
  for (const SpectrumBin& b : bins) {
    if (b.k < k1 || b.k > k2 || !(b.power > 0)) continue;
    const double e = std::log(b.power) - (f.a + f.b * b.k);
    rss += e * e;
  }
  f.sb = std::sqrt(rss / (n - 2) / sxxc);
  f.depth = -f.b / (4 * std::numbers::pi);
  f.sigma = f.sb / (4 * std::numbers::pi);
  return f;
}

}  // namespace brackwen
