#include "brackwen/spectrum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brackwen/geo.h"
#include "core/treatment.h"
#include "core/workspace.h"

namespace brackwen {

namespace {

// The Tukey window of n nodes: 1 in the middle, rising as a half cosine over
// kTapered of the nodes at either end. Wide enough to keep the power that
// leaks from the steep low wavenumbers far below the spectrum at the high
// ones, narrow enough to keep most of the grid's data.
constexpr double kTapered = 0.25;

std::vector<double> tukey(int n) {
  std::vector<double> w(static_cast<std::size_t>(n), 1.0);
  const double taper = kTapered * (n - 1);
  for (int t = 0; t < n; ++t) {
    const double d = std::min(t, n - 1 - t);  // nodes from the nearer end
    if (d < taper) w[static_cast<std::size_t>(t)] = 0.5 * (1 - std::cos(std::numbers::pi * d / taper));
  }
  return w;
}

double sumOfSquares(const std::vector<double>& w) {
  double s = 0;
  for (const double v : w) s += v * v;
  return s;
}

// How many neighbouring elements of the spectrum one element's power is
// correlated with along an axis: n sum w^4 / (sum w^2)^2, by Parseval the
// sum of the squared correlations of an element with all the others (1
// without a window, 1.94 for a Hann window).
double correlatedElements(const std::vector<double>& w) {
  double s4 = 0;
  for (const double v : w) s4 += v * v * v * v;
  const double s2 = sumOfSquares(w);
  return static_cast<double>(w.size()) * s4 / (s2 * s2);
}

// The grid less its plane, blanks filled, windowed, into the workspace.
void loadWindowed(Grid& g, Workspace& ws, const std::vector<double>& wr, const std::vector<double>& wc) {
  const TrendPlane plane = leastSquaresPlane(g);
  ws.pool().rows(g.rows, [&](long from, long to) {
    for (auto r = static_cast<int>(from); r < to; ++r)
      for (int c = 0; c < g.cols; ++c)
        g.at(r, c) = static_cast<float>(static_cast<double>(g.at(r, c)) - plane.at(r, c));
  });
  fillBlanks(g.z, g.rows, g.cols, ws.pool());
  ws.pool().rows(g.rows, [&](long from, long to) {
    for (auto r = static_cast<int>(from); r < to; ++r) {
      double* row = ws.row(r);
      for (int c = 0; c < g.cols; ++c)
        row[c] = static_cast<double>(g.at(r, c)) * wr[static_cast<std::size_t>(r)] * wc[static_cast<std::size_t>(c)];
    }
  });
}

}  // namespace

std::vector<SpectrumBin> radialSpectrum(Grid g, const ProgressCallback& progress, int threads) {
  if (!(g.dx > 0) || !(g.dy > 0) || !std::isfinite(g.dx) || !std::isfinite(g.dy))
    throw Error(ErrorCode::InvalidArgument, "the grid's coordinates give no positive spacing (X " +
                                                std::to_string(g.dx) + ", Y " + std::to_string(g.dy) + ")");
  const Spacing d = lengthSpacing(g, false);  // metres for a geographic grid
  if (countBlanks(g) == g.size()) throw Error(ErrorCode::ComputeFailed, "every node of the grid is blank");
  const std::vector<double> wr = tukey(g.rows), wc = tukey(g.cols);
  Workspace ws(g.rows, g.cols, threadsForNodes(static_cast<long>(g.size()), threadsFor(threads)));
  report(progress, 0.1, "windowing");
  loadWindowed(g, ws, wr, wc);
  report(progress, 0.3, "transforming");
  ws.forward();

  const double norm = static_cast<double>(g.rows) * g.cols * sumOfSquares(wr) * sumOfSquares(wc);
  const double stepY = 1.0 / (g.rows * d.dy), stepX = 1.0 / (g.cols * d.dx);
  const double step = std::max(stepY, stepX);
  const double highest = std::min(0.5 / d.dx, 0.5 / d.dy);
  const auto rings = static_cast<std::size_t>(std::floor(highest / step + 1e-9));
  std::vector<double> power(rings + 1, 0.0), ksum(rings + 1, 0.0), count(rings + 1, 0.0);
  report(progress, 0.7, "averaging");
  for (long a = 0; a < ws.rows(); ++a) {
    const std::complex<double>* row = ws.spectrumRow(a);
    const double ku = static_cast<double>(a <= g.rows / 2 ? a : a - g.rows) * stepY;
    for (long b = 0; b < ws.halfCols(); ++b) {
      const double k = std::hypot(ku, static_cast<double>(b) * stepX);
      const auto ring = static_cast<std::size_t>(std::lround(k / step));
      if (ring == 0 || ring > rings) continue;
      // Columns other than the first and the highest stand for their
      // conjugate partners as well.
      const double copies = (b == 0 || (g.cols % 2 == 0 && b == g.cols / 2)) ? 1 : 2;
      power[ring] += copies * std::norm(row[b]) / norm;
      ksum[ring] += copies * k;
      count[ring] += copies;
    }
  }
  const double correlated = correlatedElements(wr) * correlatedElements(wc);
  std::vector<SpectrumBin> bins;
  for (std::size_t r = 1; r <= rings; ++r)
    if (count[r] > 0)
      bins.push_back({ksum[r] / count[r], power[r] / count[r], static_cast<long>(count[r]),
                      std::max(1.0, count[r] / 2 / correlated)});
  return bins;
}

namespace {

struct Point {
  double k, y, w;
};

// The weighted least-squares line through the points; its slope's error is
// the scatter's (plain) or the weights' widened by the scatter (weighted).
LineFit line(const std::vector<Point>& pts, bool weighted) {
  double W = 0, sk = 0, sy = 0;
  for (const Point& p : pts) W += p.w, sk += p.w * p.k, sy += p.w * p.y;
  const double kbar = sk / W, ybar = sy / W;
  double sxx = 0, sxy = 0;
  for (const Point& p : pts) sxx += p.w * (p.k - kbar) * (p.k - kbar), sxy += p.w * (p.k - kbar) * (p.y - ybar);
  LineFit f{};
  f.b = sxy / sxx;
  f.a = ybar - f.b * kbar;
  double chi2 = 0;
  for (const Point& p : pts) chi2 += p.w * (p.y - f.a - f.b * p.k) * (p.y - f.a - f.b * p.k);
  const double scatter = chi2 / static_cast<double>(pts.size() - 2);
  f.sb = std::sqrt((weighted ? std::max(1.0, scatter) : scatter) / sxx);
  f.depth = -f.b / (4 * std::numbers::pi);
  f.sigma = f.sb / (4 * std::numbers::pi);
  return f;
}

}  // namespace

DepthFit fitDepth(const std::vector<SpectrumBin>& bins, double k1, double k2) {
  std::vector<Point> plain, weighted;
  for (const SpectrumBin& b : bins) {
    if (b.k < k1 || b.k > k2 || !(b.power > 0)) continue;
    plain.push_back({b.k, std::log(b.power), 1.0});
    weighted.push_back({b.k, std::log(b.power), b.independent});
  }
  if (plain.size() < 3)
    throw Error(ErrorCode::ComputeFailed, "--depth: fewer than 3 wavenumbers of the spectrum lie between " +
                                              std::to_string(k1) + " and " + std::to_string(k2));
  return {line(plain, false), line(weighted, true), static_cast<int>(plain.size()), k1, k2};
}

}  // namespace brackwen
