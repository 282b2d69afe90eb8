// The blank fill. The curvature at a node is its Laplacian,
//
//   C(r, c) = u(r, c-1) + u(r, c+1) + u(r-1, c) + u(r+1, c) - 4 u(r, c),
//
// with the term of an axis left out where the node lies on an edge across
// it (an edge node keeps the second difference along the edge, a corner
// none). The fill makes the curvature change as little as it can: it
// minimises the sum over neighbouring nodes of (C(n) - C(m))^2 with the data
// held fixed, a spline one order smoother than minimum curvature, which
// follows the rounded shape of a potential field's anomalies across a hole
// where minimum curvature flattens them.
//
// Groups of holes are solved outright by core/holesolve.cpp; what it
// leaves (a group too large to factorise, or one the data hold too
// loosely) is relaxed here.
//
// Each filled node in turn is moved to where that sum is least with the
// others held (Gauss-Seidel on the normal equations, over-relaxed), the
// curvatures kept up to date as it moves. That removes a rough error
// quickly and a smooth one slowly, so the fill starts from coarser and
// coarser averages of the data, interpolated, and then corrects itself in
// cycles: what the relaxed fill still lacks is solved for on a grid of half
// the size (recursively), interpolated back and added as far along as it
// lowers the sum most.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "core/holesolve.h"
#include "core/treatment.h"
#include "core/workspace.h"

namespace brackwen {

namespace {

constexpr double kOmega = 1.7;            // the over-relaxation
constexpr int kStartSweeps = 4;           // on each level of the start
constexpr int kSmoothing = 3;             // sweeps before and after each correction
constexpr int kCoarsest = 8;              // levels below twice this size are solved outright
constexpr std::size_t kFewestHoles = 64;  // and so are levels of fewer holes
constexpr int kCoarsestSweeps = 2000;     // the most sweeps there
constexpr int kCycles = 8;                // cycles of corrections, at the most
constexpr double kSettled = 1e-6;         // of the data's spread: a change small enough to end them
constexpr int kRefresh = 16;              // sweeps between curvatures computed afresh (the updates drift)
constexpr std::size_t kLargestSolved = std::size_t{1} << 15;  // holes in a group factorised, at the most (its memory)

// Runs body(begin, end) over 0..n, on the worker threads when n is large
// enough to pay for starting them.
template <class Body>
void inParts(std::size_t n, int threads, Body body) {
  constexpr std::size_t kEnough = 1 << 16;
  if (n < kEnough)
    body(0L, static_cast<long>(n));
  else
    parallelRows(static_cast<long>(n), threads, body);
}

// Where the holes of a level lie, and the nodes whose curvature they touch.
struct Pattern {
  int rows = 0, cols = 0;
  int threads = 1;                   // to work on
  std::vector<std::size_t> holes;    // in order
  std::vector<std::size_t> touched;  // within two steps of a hole (|dr| + |dc| <= 2), in order
  std::vector<char> near;            // 1 at the touched nodes
  std::vector<char> holeInside;      // per hole: 1 two nodes or more inside every edge
  std::vector<char> touchedInside;   // per touched node: 1 off every edge
  std::size_t index(int r, int c) const { return static_cast<std::size_t>(r) * cols + c; }
};

Pattern patternOf(int rows, int cols, int threads, std::vector<std::size_t> holes) {
  Pattern p{rows, cols, threads, std::move(holes), {}, std::vector<char>(static_cast<std::size_t>(rows) * cols, 0),
            {},   {}};
  for (const std::size_t k : p.holes) {
    const int r = static_cast<int>(k / cols), c = static_cast<int>(k % cols);
    for (int dr = -2; dr <= 2; ++dr)
      for (int dc = std::abs(dr) - 2; dc <= 2 - std::abs(dr); ++dc)
        if (r + dr >= 0 && r + dr < rows && c + dc >= 0 && c + dc < cols) p.near[p.index(r + dr, c + dc)] = 1;
  }
  for (std::size_t k = 0; k < p.near.size(); ++k)
    if (p.near[k]) p.touched.push_back(k);
  auto off = [&](std::size_t k, int d) {
    const int r = static_cast<int>(k / cols), c = static_cast<int>(k % cols);
    return static_cast<char>(r >= d && c >= d && r + d < rows && c + d < cols);
  };
  p.holeInside.reserve(p.holes.size());
  for (const std::size_t k : p.holes) p.holeInside.push_back(off(k, 2));
  p.touchedInside.reserve(p.touched.size());
  for (const std::size_t k : p.touched) p.touchedInside.push_back(off(k, 1));
  return p;
}

// Values on a pattern: the data and the fill (or a correction, 0 off the
// holes), the curvatures at the touched nodes, and per hole what half the
// derivative of the sum is to be (empty: 0).
struct Field {
  std::vector<float> z, curv;
  std::vector<double> rhs;
};

Field fieldOf(const Pattern& p, std::vector<float> z) {
  return {std::move(z), std::vector<float>(static_cast<std::size_t>(p.rows) * p.cols, 0.0f), {}};
}

// The relaxation of a field's holes.
class Relaxation {
 public:
  Relaxation(const Pattern& p, Field& f) : p_(p), f_(f) {}

  void refresh() {
    inParts(p_.touched.size(), p_.threads, [&](long from, long to) {
      for (long i = from; i < to; ++i) {
        const std::size_t k = p_.touched[static_cast<std::size_t>(i)];
        if (p_.touchedInside[static_cast<std::size_t>(i)]) {
          const float* u = &f_.z[k];
          const std::size_t w = static_cast<std::size_t>(p_.cols);
          f_.curv[k] = u[-1] + u[1] + u[-w] + u[w] - 4 * u[0];
        } else {
          f_.curv[k] = static_cast<float>(curvatureOf(static_cast<int>(k / p_.cols), static_cast<int>(k % p_.cols)));
        }
      }
    });
  }

  // One sweep over the holes; returns the largest change. A node's update
  // reads the curvatures two rows either side and moves those one row
  // either side, so bands of rows at least four apart are swept at once:
  // the even bands together, then the odd ones.
  // The bands, and so the result, are the same whatever the number of
  // threads.
  double sweep(double omega) {
    const long bands = p_.holes.size() >= kParallelHoles && p_.rows >= 2 * kBands * kBandRows ? 2 * kBands : 1;
    if (bands == 1) return sweepHoles(0, p_.holes.size(), omega);
    std::vector<double> largest(static_cast<std::size_t>(bands), 0.0);
    auto first = [&](long band) {
      const std::size_t at = static_cast<std::size_t>(p_.rows * band / bands) * p_.cols;
      return static_cast<std::size_t>(std::lower_bound(p_.holes.begin(), p_.holes.end(), at) - p_.holes.begin());
    };
    const long workers = std::min<long>(p_.threads, kBands);
    for (long parity = 0; parity < 2; ++parity) {
      auto work = [&](long worker) {
        for (long b = 2 * worker + parity; b < bands; b += 2 * workers)
          largest[static_cast<std::size_t>(b)] = sweepHoles(first(b), first(b + 1), omega);
      };
      runEach(workers, work);
    }
    return *std::max_element(largest.begin(), largest.end());
  }

  // What half the derivative of the sum lacks of its aim, at every hole.
  std::vector<double> residual() const {
    std::vector<double> res(p_.holes.size());
    inParts(p_.holes.size(), p_.threads, [&](long from, long to) {
      for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i) {
        const std::size_t k = p_.holes[i];
        const int r = static_cast<int>(k / p_.cols), c = static_cast<int>(k % p_.cols);
        res[i] = want(i) - (inside(r, c) ? interiorSlope(k) : edgeSlope(r, c).slope);
      }
    });
    return res;
  }

  // The sum of (C(n) - C(m))^2 over neighbouring nodes, for a field that is
  // 0 away from the holes (so is its curvature beyond the touched nodes).
  double sum() const {
    double total = 0;
    const std::size_t w = static_cast<std::size_t>(p_.cols);
    for (const std::size_t k : p_.touched) {
      const int r = static_cast<int>(k / p_.cols), c = static_cast<int>(k % p_.cols);
      const double here = f_.curv[k];
      if (c + 1 < p_.cols) total += std::pow(here - f_.curv[k + 1], 2);
      if (r + 1 < p_.rows) total += std::pow(here - f_.curv[k + w], 2);
      if (c > 0 && !p_.near[k - 1]) total += here * here;
      if (r > 0 && !p_.near[k - w]) total += here * here;
    }
    return total;
  }

 private:
  static constexpr long kBands = 16;                      // pairs of bands of rows
  static constexpr long kBandRows = 4;                    // the least height of a band swept at once with others
  static constexpr std::size_t kParallelHoles = 1 << 15;  // fewer holes are swept on one thread

  double sweepHoles(std::size_t from, std::size_t to, double omega) {
    double largest = 0;
    const std::size_t w = static_cast<std::size_t>(p_.cols);
    for (std::size_t i = from; i < to; ++i) {
      const std::size_t k = p_.holes[i];
      double change;
      if (p_.holeInside[i]) {
        change = omega * (want(i) - interiorSlope(k)) / kInteriorDiagonal;
        float* q = &f_.curv[k];
        const auto d = static_cast<float>(change);
        q[0] -= 4 * d, q[-1] += d, q[1] += d, q[-w] += d, q[w] += d;
      } else {
        const int r = static_cast<int>(k / p_.cols), c = static_cast<int>(k % p_.cols);
        change = omega * step(r, c, k, want(i));
        moveCurvatures(r, c, change);
      }
      f_.z[k] = static_cast<float>(f_.z[k] + change);
      largest = std::max(largest, std::fabs(change));
    }
    return largest;
  }

  // Half the second derivative of the sum by a node whose curvature and
  // its neighbours' have the full Laplacian: the four links of the node
  // with its neighbours (5^2 each) and their twelve other links (1 each).
  static constexpr double kInteriorDiagonal = 112;

  double want(std::size_t i) const { return f_.rhs.empty() ? 0 : f_.rhs[i]; }

  bool inside(int r, int c) const { return r >= 2 && c >= 2 && r + 2 < p_.rows && c + 2 < p_.cols; }

  // The weight of node i in the curvature of node m along an axis of n.
  static double weight(int m, int i, int n) {
    if (m <= 0 || m >= n - 1) return 0;
    const int d = i - m;
    return d == 0 ? -2 : (d == 1 || d == -1) ? 1 : 0;
  }

  double value(int r, int c) const { return f_.z[p_.index(r, c)]; }

  double curvatureOf(int r, int c) const {
    double sum = 0;
    if (c > 0 && c + 1 < p_.cols) sum += value(r, c - 1) + value(r, c + 1) - 2 * value(r, c);
    if (r > 0 && r + 1 < p_.rows) sum += value(r - 1, c) + value(r + 1, c) - 2 * value(r, c);
    return sum;
  }

  // The change of node (r, c) that makes half the derivative `aim`.
  double step(int r, int c, std::size_t k, double aim) const {
    if (inside(r, c)) return (aim - interiorSlope(k)) / kInteriorDiagonal;
    const Slope s = edgeSlope(r, c);
    return s.diagonal > 0 ? (aim - s.slope) / s.diagonal : 0;
  }

  // Half the derivative of the sum by an inner node: minus the Laplacian of
  // the Laplacian of the curvatures there.
  double interiorSlope(std::size_t k) const {
    const std::size_t w = static_cast<std::size_t>(p_.cols);
    const float* q = &f_.curv[k];
    return -20.0 * q[0] + 8.0 * (q[-1] + q[1] + q[-w] + q[w]) - 2.0 * (q[-w - 1] + q[-w + 1] + q[w - 1] + q[w + 1]) -
           (q[-2] + q[2] + q[-2 * w] + q[2 * w]);
  }

  // The nodes whose curvature holds node (r, c), with its weight there.
  struct Holder {
    int r, c;
    double a;
  };
  int holders(int r, int c, Holder (&h)[5]) const {
    int n = 0;
    const double self = weight(c, c, p_.cols) + weight(r, r, p_.rows);
    if (self != 0) h[n++] = {r, c, self};
    for (const int d : {-1, 1}) {
      if (const double a = weight(c + d, c, p_.cols); a != 0) h[n++] = {r, c + d, a};
      if (const double a = weight(r + d, r, p_.rows); a != 0) h[n++] = {r + d, c, a};
    }
    return n;
  }

  // Half the first and second derivatives of the sum by a node near an
  // edge, from the sum itself.
  struct Slope {
    double slope, diagonal;
  };
  Slope edgeSlope(int r, int c) const {
    Holder h[5];
    const int n = holders(r, c, h);
    auto weightAt = [&](int mr, int mc) {
      for (int i = 0; i < n; ++i)
        if (h[i].r == mr && h[i].c == mc) return h[i].a;
      return 0.0;
    };
    double slope = 0, diagonal = 0;
    for (int i = 0; i < n; ++i) {
      const double here = f_.curv[p_.index(h[i].r, h[i].c)];
      for (const auto& [dr, dc] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
        const int mr = h[i].r + dr, mc = h[i].c + dc;
        if (mr < 0 || mc < 0 || mr >= p_.rows || mc >= p_.cols) continue;
        slope += h[i].a * (here - f_.curv[p_.index(mr, mc)]);
        // A link between two holders is met from both ends.
        const double other = weightAt(mr, mc);
        diagonal += (other != 0 ? 0.5 : 1) * (h[i].a - other) * (h[i].a - other);
      }
    }
    return {slope, diagonal};
  }

  void moveCurvatures(int r, int c, double change) {
    if (inside(r, c)) {
      const std::size_t k = p_.index(r, c), w = static_cast<std::size_t>(p_.cols);
      float* q = &f_.curv[k];
      const auto d = static_cast<float>(change);
      q[0] -= 4 * d, q[-1] += d, q[1] += d, q[-w] += d, q[w] += d;
      return;
    }
    Holder h[5];
    const int n = holders(r, c, h);
    for (int i = 0; i < n; ++i) {
      float& v = f_.curv[p_.index(h[i].r, h[i].c)];
      v = static_cast<float>(v + h[i].a * change);
    }
  }

  const Pattern& p_;
  Field& f_;
};

// Relaxes until the largest change falls below `tolerance` or the sweeps
// run out; returns the largest change of the last sweep.
double relax(const Pattern& p, Field& f, double tolerance, int sweeps) {
  Relaxation relaxation(p, f);
  relaxation.refresh();
  double change = 0;
  for (int s = 1; s <= sweeps; ++s) {
    if ((change = relaxation.sweep(kOmega)) < tolerance) break;
    if (s % kRefresh == 0) relaxation.refresh();
  }
  return change;
}

// The holes of `fine` from the coarser field, interpolated bilinearly
// (coarse node k lies at fine position 2k + 1/2).
void interpolate(const Pattern& fine, std::vector<float>& z, const Pattern& coarse, const std::vector<float>& from) {
  auto place = [](int i, int n, int& lo, double& t) {
    const double x = std::clamp((i - 0.5) / 2, 0.0, static_cast<double>(n - 1));
    lo = std::min(static_cast<int>(x), std::max(n - 2, 0));
    t = x - lo;
  };
  for (const std::size_t k : fine.holes) {
    const int r = static_cast<int>(k / fine.cols), c = static_cast<int>(k % fine.cols);
    int r0, c0;
    double tr, tc;
    place(r, coarse.rows, r0, tr);
    place(c, coarse.cols, c0, tc);
    const int r1 = std::min(r0 + 1, coarse.rows - 1), c1 = std::min(c0 + 1, coarse.cols - 1);
    const double top = from[coarse.index(r0, c0)] * (1 - tc) + from[coarse.index(r0, c1)] * tc;
    const double bottom = from[coarse.index(r1, c0)] * (1 - tc) + from[coarse.index(r1, c1)] * tc;
    z[k] = static_cast<float>(top * (1 - tr) + bottom * tr);
  }
}

std::vector<std::size_t> holesOf(const std::vector<float>& z) {
  std::vector<std::size_t> holes;
  for (std::size_t k = 0; k < z.size(); ++k)
    if (std::isnan(z[k])) holes.push_back(k);
  return holes;
}

// Half the size: each node the mean of the data among its (up to) four,
// blank when there are none.
std::vector<float> averaged(const std::vector<float>& z, int rows, int cols) {
  const int cr = (rows + 1) / 2, cc = (cols + 1) / 2;
  std::vector<float> out(static_cast<std::size_t>(cr) * cc);
  for (int r = 0; r < cr; ++r)
    for (int k = 0; k < cc; ++k) {
      double sum = 0;
      int n = 0;
      for (int dr = 0; dr < 2; ++dr)
        for (int dc = 0; dc < 2; ++dc) {
          const int fr = 2 * r + dr, fc = 2 * k + dc;
          if (fr >= rows || fc >= cols) continue;
          const float v = z[static_cast<std::size_t>(fr) * cols + fc];
          if (!std::isnan(v)) sum += v, ++n;
        }
      out[static_cast<std::size_t>(r) * cc + k] =
          n ? static_cast<float>(sum / n) : std::numeric_limits<float>::quiet_NaN();
    }
  return out;
}

// The start: coarser and coarser averages reach every hole; each finer
// level starts from the coarser one interpolated and is relaxed a little.
void start(const Pattern& top, Field& field) {
  struct Averaged {
    Pattern p;
    Field f;
  };
  std::vector<Averaged> levels;
  int rows = top.rows, cols = top.cols;
  for (const std::vector<float>* z = &field.z; !(levels.empty() ? top : levels.back().p).holes.empty();) {
    std::vector<float> next = averaged(*z, rows, cols);
    rows = (rows + 1) / 2, cols = (cols + 1) / 2;
    Pattern p = patternOf(rows, cols, top.threads, holesOf(next));
    levels.push_back({std::move(p), {}});
    levels.back().f = fieldOf(levels.back().p, std::move(next));
    z = &levels.back().f.z;
  }
  for (std::size_t l = levels.size(); l-- > 0;) {
    const Pattern& fine = l == 0 ? top : levels[l - 1].p;
    Field& f = l == 0 ? field : levels[l - 1].f;
    interpolate(fine, f.z, levels[l].p, levels[l].f.z);
    relax(fine, f, 0, kStartSweeps);
  }
}

// The levels of the corrections: each half the size of the one above, a
// hole wherever any of its four is one.
struct Correction {
  Pattern p;
  std::vector<std::size_t> parent;  // per hole of the level above, the hole here that holds it
  Field f;                          // the correction solved for here
  Field scratch;                    // the correction from the level below, interpolated
};

Correction halved(const Pattern& fine) {
  const int rows = (fine.rows + 1) / 2, cols = (fine.cols + 1) / 2;
  auto coarse = [&](std::size_t k) { return static_cast<std::size_t>(k / fine.cols / 2) * cols + (k % fine.cols) / 2; };
  std::vector<std::size_t> slot(static_cast<std::size_t>(rows) * cols, 0);
  for (const std::size_t k : fine.holes) slot[coarse(k)] = 1;
  std::vector<std::size_t> holes;
  for (std::size_t k = 0; k < slot.size(); ++k)
    if (slot[k]) slot[k] = holes.size(), holes.push_back(k);
  Correction c;
  c.parent.reserve(fine.holes.size());
  for (const std::size_t k : fine.holes) c.parent.push_back(slot[coarse(k)]);
  c.p = patternOf(rows, cols, fine.threads, std::move(holes));
  c.f = fieldOf(c.p, std::vector<float>(static_cast<std::size_t>(rows) * cols, 0.0f));
  return c;
}

bool coarsest(const Pattern& p) { return std::min(p.rows, p.cols) < 2 * kCoarsest || p.holes.size() < kFewestHoles; }

// One cycle on level `l` (0 the top) of `patterns` with its field:
// relaxed, its residual's correction solved on the level below and added,
// relaxed again. Half the size, the sum's derivatives for the same smooth
// change grow 2^6 times; the step along the correction is chosen exactly.
// Returns the largest change of the last sweep.
double cycle(std::vector<const Pattern*>& patterns, std::vector<Correction>& below, std::size_t l, Field& f,
             Field& scratch) {
  const Pattern& p = *patterns[l];
  if (l == below.size()) return relax(p, f, 0, kCoarsestSweeps);
  relax(p, f, 0, kSmoothing);
  const std::vector<double> res = Relaxation(p, f).residual();
  Correction& next = below[l];
  for (const std::size_t k : next.p.holes) next.f.z[k] = 0;  // the rest stays 0
  next.f.rhs.assign(next.p.holes.size(), 0.0);
  for (std::size_t i = 0; i < p.holes.size(); ++i) next.f.rhs[next.parent[i]] += 16 * res[i];
  cycle(patterns, below, l + 1, next.f, next.scratch);
  interpolate(p, scratch.z, next.p, next.f.z);  // 0 away from the holes
  Relaxation correction(p, scratch);
  correction.refresh();
  const double curvature = correction.sum();
  double along = 0;
  for (std::size_t i = 0; i < p.holes.size(); ++i) along += res[i] * scratch.z[p.holes[i]];
  if (curvature > 0)
    for (const std::size_t k : p.holes) f.z[k] = static_cast<float>(f.z[k] + along / curvature * scratch.z[k]);
  return relax(p, f, 0, kSmoothing);
}

// The spread of the data, the scale of the change that ends the cycles.
double spread(const std::vector<float>& z) {
  float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
  for (const float v : z)
    if (!std::isnan(v)) lo = std::min(lo, v), hi = std::max(hi, v);
  return hi > lo ? static_cast<double>(hi) - lo : 1.0;
}

}  // namespace

void fillBlanks(std::vector<float>& z, int rows, int cols, int threads) {
  ThreadPool pool(threadsFor(threads));
  fillBlanks(z, rows, cols, pool);
}

void fillBlanks(std::vector<float>& z, int rows, int cols, ThreadPool& pool) {
  // Solved outright where it can be; what is left (a group of holes too
  // large, or too loosely held by the data, to factorise) is relaxed.
  if (solveHoles(z, rows, cols, pool, kLargestSolved)) return;
  const Pattern top = patternOf(rows, cols, pool.threads(), holesOf(z));
  if (top.holes.empty()) return;
  const double settledAt = kSettled * spread(z);
  Field field = fieldOf(top, std::move(z));
  start(top, field);

  std::vector<const Pattern*> patterns{&top};
  std::vector<Correction> below;
  below.reserve(32);  // more levels than a grid can halve: the patterns' addresses stay
  while (!coarsest(*patterns.back())) {
    below.push_back(halved(*patterns.back()));
    patterns.push_back(&below.back().p);
  }
  // Each level's scratch holds the correction interpolated from the level
  // below it; the top's is its own.
  Field topScratch = fieldOf(top, std::vector<float>(field.z.size(), 0.0f));
  for (std::size_t l = 0; l + 1 < below.size(); ++l)
    below[l].scratch = fieldOf(below[l].p, std::vector<float>(below[l].f.z.size(), 0.0f));
  for (int n = 0; n < kCycles; ++n)
    if (cycle(patterns, below, 0, field, topScratch) < settledAt) break;
  z = std::move(field.z);
}

}  // namespace brackwen
