#include "core/treatment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace brackwen {

namespace {

// Sums of the normal equations of z = a + bx x + by y.
struct PlaneSums {
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, sz = 0, sxz = 0, syz = 0;
  void add(double x, double y, double v, double w = 1) {
    n += w, sx += w * x, sy += w * y, sxx += w * x * x, syy += w * y * y, sxy += w * x * y;
    sz += w * v, sxz += w * x * v, syz += w * y * v;
  }
};

// Solved by Cramer's rule; false when the points lie on one line.
bool solve(const PlaneSums& s, TrendPlane& p) {
  const double m[3][3] = {{s.n, s.sx, s.sy}, {s.sx, s.sxx, s.sxy}, {s.sy, s.sxy, s.syy}};
  const double rhs[3] = {s.sz, s.sxz, s.syz};
  auto det = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det(m);
  if (!(std::fabs(d) > 1e-9 * std::fabs(s.n * s.sxx * s.syy))) return false;
  double sol[3];
  for (int k = 0; k < 3; ++k) {
    double a[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) a[i][j] = j == k ? rhs[i] : m[i][j];
    sol[k] = det(a) / d;
  }
  p.a = sol[0], p.bx = sol[1], p.by = sol[2];
  return true;
}

}  // namespace

TrendPlane fitPlane(const Grid& g) {
  TrendPlane p;
  p.c0 = 0.5 * (g.cols - 1);
  p.r0 = 0.5 * (g.rows - 1);
  struct Node {
    double x, y, v;
  };
  // The edge nodes in the order of the rows.
  std::vector<Node> edge;
  auto take = [&](int r, int c) {
    const float v = g.at(r, c);
    if (!std::isnan(v)) edge.push_back({c - p.c0, r - p.r0, v});
  };
  for (int r = 0; r < g.rows; ++r) {
    const bool whole = r == 0 || r == g.rows - 1;
    for (int c = 0; c < g.cols; c += whole || c == g.cols - 1 ? 1 : g.cols - 1) take(r, c);
  }
  // Least absolute deviations by reweighted least squares: an anomaly that
  // reaches one edge does not tilt the plane of the rest.
  PlaneSums first;
  for (const Node& n : edge) first.add(n.x, n.y, n.v);
  if (!solve(first, p)) return leastSquaresPlane(g);  // the edges on one line: the plane of all the nodes
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    PlaneSums w;
    for (const Node& n : edge) {
      const double res = std::fabs(n.v - (p.a + p.bx * n.x + p.by * n.y));
      w.add(n.x, n.y, n.v, 1 / std::max(res, 1e-9 * (1 + std::fabs(n.v))));
    }
    if (!solve(w, p)) break;
  }
  return p;
}

TrendPlane leastSquaresPlane(const Grid& g) {
  TrendPlane p;
  p.c0 = 0.5 * (g.cols - 1);
  p.r0 = 0.5 * (g.rows - 1);
  PlaneSums all;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (const float v = g.at(r, c); !std::isnan(v)) all.add(c - p.c0, r - p.r0, v);
  if (!solve(all, p)) p = {all.sz / all.n, 0, 0, p.c0, p.r0};
  return p;
}

namespace {

// The lengths whose transforms run at the rate of their neighbours: no
// prime factor above 7, and few of the larger ones (at most 3^3, 5^2 and 7,
// their product at most 315). A sweep of every such length
// (bench/lengths.cpp) finds the others (441, 525, 675, 945, 1215, 4725,
// 8575, 15625, 17150, ...) up to 3 times slower per node than their
// neighbours.
bool pickable(long n) {
  while (n % 2 == 0) n /= 2;
  if (n > 315) return false;
  struct Factor {
    long prime;
    int most;
  };
  constexpr Factor kFactors[] = {{3, 3}, {5, 2}, {7, 1}};
  for (const Factor& f : kFactors)
    for (int k = 0; n % f.prime == 0; ++k) {
      if (k == f.most) return false;
      n /= f.prime;
    }
  return n == 1;
}

}  // namespace

long transformLength(long n, bool extend) {
  if (!extend) return n;
  const long margin = std::max(16L, (n + 1) / 2);
  for (long N = n + margin;; ++N)
    if (pickable(N)) return N;
}

std::vector<long> transformLengths(long from, long to) {
  std::vector<long> out;
  for (long n = std::max(1L, from); n <= to; ++n)
    if (pickable(n)) out.push_back(n);
  return out;
}

namespace {

// 1 at the data, falling as a half cosine to 0 one step beyond d = len.
double taper(long d, long len) { return 0.5 * (1 + std::cos(std::numbers::pi * d / (len + 1))); }

}  // namespace

AxisExtension extendAxis(int n, long N) {
  AxisExtension e;
  const auto size = static_cast<std::size_t>(N);
  e.edge.resize(size);
  e.mirror.assign(size, -1);
  e.weight.assign(size, 1.0);
  for (int t = 0; t < n; ++t) e.edge[static_cast<std::size_t>(t)] = t;
  // The half of the margin after the last node reflects the grid through
  // the last node, the half before the first (the transform is periodic)
  // through the first node.
  const long margin = N - n;
  const long high = (margin + 1) / 2, low = margin - high;
  for (long d = 1; d <= high; ++d) {
    const auto t = static_cast<std::size_t>(n - 1 + d);
    e.edge[t] = n - 1;
    e.mirror[t] = static_cast<int>(n - 1 - std::min<long>(d, n - 1));
    e.weight[t] = taper(d, high);
  }
  for (long d = 1; d <= low; ++d) {
    const auto t = static_cast<std::size_t>(N - d);
    e.edge[t] = 0;
    e.mirror[t] = static_cast<int>(std::min<long>(d, n - 1));
    e.weight[t] = taper(d, low);
  }
  return e;
}

}  // namespace brackwen
