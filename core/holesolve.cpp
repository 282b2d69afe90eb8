// A group of holes is solved as least squares: every link between
// neighbouring nodes whose curvatures (core/fill.cpp) hold a hole gives
// one row, C(n) - C(m), split into its holes' weights and what the data
// give. The normal equations are sparse (25 nodes about each hole),
// symmetric and positive definite when the data fix the group; they are
// factorised by Cholesky within their envelope (core/envelope.h), the
// holes ordered so that the envelope stays narrow.
#include "core/holesolve.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <limits>
#include <memory>
#include <numeric>

#include "core/envelope.h"
#include "core/threadpool.h"

namespace brackwen {

namespace {

// Runs part(k, from, to) for the k-th of up to pool.threads() consecutive
// parts of 0..n on the pool.
template <class Part>
int inParts(long n, ThreadPool& pool, Part part) {
  const int parts = static_cast<int>(std::clamp<long>(n / 64, 1, pool.threads()));
  pool.run(parts, [&](long k) { part(static_cast<int>(k), n * k / parts, n * (k + 1) / parts); });
  return parts;
}

// A run of holes along a row: columns from..to-1 of row `row`.
struct Run {
  int row, from, to;
};

// The pieces found by parts of a task, joined in order.
std::vector<Run> joined(std::vector<std::vector<Run>>& found, int parts) {
  std::vector<Run> all = std::move(found[0]);
  for (int part = 1; part < parts; ++part)
    all.insert(all.end(), found[static_cast<std::size_t>(part)].begin(), found[static_cast<std::size_t>(part)].end());
  return all;
}

// The runs of NaN of every row, in order, found on the pool.
std::vector<Run> holeRuns(const float* z, int rows, int cols, ThreadPool& pool) {
  std::vector<std::vector<Run>> found(static_cast<std::size_t>(pool.threads()));
  const int parts = inParts(rows, pool, [&](int part, long from, long to) {
    std::vector<Run>& mine = found[static_cast<std::size_t>(part)];
    for (long r = from; r < to; ++r) {
      const float* v = &z[static_cast<std::size_t>(r) * cols];
      for (int c = 0; c < cols; ++c)
        if (std::isnan(v[c])) {
          const int start = c;
          while (c + 1 < cols && std::isnan(v[c + 1])) ++c;
          mine.push_back({static_cast<int>(r), start, c + 1});
        }
    }
  });
  return joined(found, parts);
}

// Where the runs of each row start among `runs`, and where the last row's end.
std::vector<std::size_t> rowStarts(const std::vector<Run>& runs, int rows) {
  std::vector<std::size_t> start(static_cast<std::size_t>(rows) + 1);
  std::size_t i = 0;
  for (int r = 0; r <= rows; ++r) {
    while (i < runs.size() && runs[i].row < r) ++i;
    start[static_cast<std::size_t>(r)] = i;
  }
  return start;
}

// The groups: holes joined when within three steps (|dr| + |dc| <= 3).
class Groups {
 public:
  explicit Groups(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), std::size_t{0}); }
  std::size_t root(std::size_t k) {
    while (parent_[k] != k) k = parent_[k] = parent_[parent_[k]];
    return k;
  }
  void join(std::size_t a, std::size_t b) {
    a = root(a), b = root(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

// The runs of each group, in order, and groups in the order of their first
// run: group g is runs member[begin[g]] to member[begin[g + 1] - 1].
struct RunGroups {
  std::vector<std::size_t> member, begin;
  std::size_t size() const { return begin.size() - 1; }
};

// The groups of `runs`, on the pool's threads when there is one. Two runs
// d rows apart are joined when the columns between them are 3 - d or
// fewer.
RunGroups groupsOf(const std::vector<Run>& runs, int rows, ThreadPool* pool) {
  const std::vector<std::size_t> start = rowStarts(runs, rows);
  Groups groups(runs.size());
  // Row by row: as the runs of a row go right, so does the first run of
  // each row below that can reach them. Rows from..to-1 join their runs to
  // those of rows before `to` at once, and hand back the joins past it.
  auto joinRows = [&](long from, long to, std::vector<std::pair<std::size_t, std::size_t>>& past) {
    for (long r = from; r < to; ++r) {
      std::size_t below[4] = {};
      for (int d = 1; d <= 3 && r + d < rows; ++d) below[d] = start[static_cast<std::size_t>(r + d)];
      for (std::size_t i = start[static_cast<std::size_t>(r)]; i < start[static_cast<std::size_t>(r) + 1]; ++i) {
        const Run& a = runs[i];
        for (int d = 0; d <= 3 && r + d < rows; ++d) {
          const int reach = 3 - d;
          const std::size_t end = start[static_cast<std::size_t>(r + d) + 1];
          std::size_t j = i + 1;
          if (d > 0) {
            while (below[d] < end && runs[below[d]].to - 1 < a.from - reach) ++below[d];
            j = below[d];
          }
          for (; j < end && runs[j].from <= a.to - 1 + reach; ++j)
            if (r + d < to)
              groups.join(i, j);
            else
              past.emplace_back(i, j);
        }
      }
    }
  };
  // The parts' runs are theirs alone until the joins between parts, made
  // after them.
  std::vector<std::vector<std::pair<std::size_t, std::size_t>>> past(pool ? pool->threads() : 1);
  if (pool)
    inParts(rows, *pool,
            [&](int part, long from, long to) { joinRows(from, to, past[static_cast<std::size_t>(part)]); });
  else
    joinRows(0, rows, past[0]);
  for (const auto& joins : past)
    for (const auto& [i, j] : joins) groups.join(i, j);
  // A join keeps the smaller root, so a group's root is its first run.
  std::vector<std::size_t> id(runs.size());
  RunGroups out;
  out.begin.push_back(0);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t root = groups.root(i);
    if (root == i) id[i] = out.begin.size() - 1, out.begin.push_back(0);
    id[i] = id[root];
    ++out.begin[id[i] + 1];
  }
  for (std::size_t g = 1; g < out.begin.size(); ++g) out.begin[g] += out.begin[g - 1];
  out.member.resize(runs.size());
  std::vector<std::size_t> next(out.begin.begin(), out.begin.end() - 1);
  for (std::size_t i = 0; i < runs.size(); ++i) out.member[next[id[i]]++] = i;
  return out;
}

// The weights of a node's curvature: the second difference along each axis
// the node is not on an edge across.
struct Term {
  std::size_t node;
  double weight;
};
int curvatureTerms(int r, int c, int rows, int cols, Term* t) {
  int n = 0;
  const std::size_t k = static_cast<std::size_t>(r) * cols + c, w = static_cast<std::size_t>(cols);
  double self = 0;
  if (c > 0 && c + 1 < cols) t[n++] = {k - 1, 1}, t[n++] = {k + 1, 1}, self -= 2;
  if (r > 0 && r + 1 < rows) t[n++] = {k - w, 1}, t[n++] = {k + w, 1}, self -= 2;
  if (self != 0) t[n++] = {k, self};
  return n;
}

// The normal operator where every curvature it reaches has both axes:
// -L^3, L the 5-point curvature, by (dr + 3, dc + 3).
using Stencil = std::array<std::array<double, 7>, 7>;
constexpr Stencil normalStencil() {
  auto convolve = [](const Stencil& a, const Stencil& b) {
    Stencil out{};
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 7; ++j)
        for (int p = 0; p < 7; ++p)
          for (int q = 0; q < 7; ++q)
            if (const int r = i + p - 3, c = j + q - 3; r >= 0 && r < 7 && c >= 0 && c < 7)
              out[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] +=
                  a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] *
                  b[static_cast<std::size_t>(p)][static_cast<std::size_t>(q)];
    return out;
  };
  Stencil l{};
  l[3][3] = -4, l[2][3] = l[4][3] = l[3][2] = l[3][4] = 1;
  Stencil cube = convolve(l, convolve(l, l));
  for (auto& row : cube)
    for (double& v : row) v = -v;
  return cube;
}
constexpr Stencil kNormal = normalStencil();
static_assert(kNormal[3][3] == 112 && kNormal[0][3] == -1);

// The nodes within three steps of a group, in its own box, with the number
// of each hole among the group's unknowns (-1 elsewhere). The box reaches
// three nodes past every hole, off the grid too, so that a look about a
// hole never runs out of it.
class Box {
 public:
  // Made afresh for the holes of a group, in the memory of the last.
  void reset(const std::vector<std::size_t>& holes, int rows, int cols) {
    cols_ = cols;
    int r0 = rows, r1 = -1, c0 = cols, c1 = -1;
    for (const std::size_t k : holes) {
      const int r = static_cast<int>(k / cols), c = static_cast<int>(k % cols);
      r0 = std::min(r0, r), r1 = std::max(r1, r), c0 = std::min(c0, c), c1 = std::max(c1, c);
    }
    r0_ = r0 - 3, c0_ = c0 - 3, width_ = c1 - c0 + 7;
    unknown_.assign(static_cast<std::size_t>(r1 - r0 + 7) * width_, -1);
    std::size_t n = 0;
    for (int dr = -3; dr <= 3; ++dr)
      for (int dc = std::abs(dr) - 3; dc <= 3 - std::abs(dr); ++dc)
        if (dr || dc) near_[n++] = static_cast<std::size_t>(dr * width_ + dc);
  }
  std::size_t at(std::size_t k) const {
    return static_cast<std::size_t>(static_cast<int>(k / cols_) - r0_) * width_ + (static_cast<int>(k % cols_) - c0_);
  }
  int width() const { return width_; }
  int& unknown(std::size_t k) { return unknown_[at(k)]; }
  const int& unknownAt(std::size_t b) const { return unknown_[b]; }
  // Calls f with the unknown of each hole within three steps of box node b.
  template <class F>
  void eachNear(std::size_t b, F f) const {
    for (const std::size_t d : near_)
      if (const int j = unknown_[b + d]; j >= 0) f(j);  // d below 0 wraps round
  }

 private:
  int cols_ = 0, r0_ = 0, c0_ = 0, width_ = 0;
  std::vector<int> unknown_;
  std::array<std::size_t, 24> near_{};  // the steps to the nodes within three
};

// A group whose factor would need more entries than this is left to the
// relaxation (its memory).
constexpr std::size_t kMostEntries = std::size_t{1} << 24;

// What a thread solves its groups with, kept from group to group so that
// their memory is reused rather than asked of the system again.
struct Scratch {
  Box box;
  std::vector<std::size_t> holes, place;  // the group's nodes, in the grid and in the box
  std::vector<int> order, first, visit;   // what walk() finds
  Envelope normal;
  std::vector<double> x;
};

// The holes in reverse Cuthill-McKee order, the reverse of a breadth-first
// walk through the ties of the normal equations (holes within three
// steps) from hole 0, into s.order, and where each row of the normal
// equations then starts, into s.first. When the walk reaches a hole, every
// hole tied to it has its place in the walk, and the latest of them gives
// the first column of its row.
void walk(Scratch& s) {
  const int n = static_cast<int>(s.place.size());
  s.order.assign(1, 0);
  s.visit.assign(s.place.size(), -1);  // each hole's place in the walk
  s.visit[0] = 0;
  s.first.resize(s.place.size());
  for (int q = 0; q < n; ++q) {
    int latest = q;
    s.box.eachNear(s.place[static_cast<std::size_t>(s.order[static_cast<std::size_t>(q)])], [&](int j) {
      int& at = s.visit[static_cast<std::size_t>(j)];
      if (at < 0) at = static_cast<int>(s.order.size()), s.order.push_back(j);
      latest = std::max(latest, at);
    });
    s.first[static_cast<std::size_t>(n - 1 - q)] = n - 1 - latest;
  }
  std::reverse(s.order.begin(), s.order.end());
}

// The normal equations of a group: row i for the unknown at node k. A row
// three nodes or more from every edge is the stencil; a row nearer an edge
// is summed over the links whose curvatures hold its node (each link once,
// from its upper or left end).
void addRow(Envelope& normal, std::vector<double>& rhs, const Box& box, const float* z, int rows, int cols, int i,
            std::size_t k, std::size_t b) {
  const int r = static_cast<int>(k / cols), c = static_cast<int>(k % cols);
  double given = 0;
  if (r >= 3 && c >= 3 && r + 3 < rows && c + 3 < cols) {
    double* row = normal.row(i);
    const int first = normal.first(i);
    for (int dr = -3; dr <= 3; ++dr) {
      const int reach = 3 - std::abs(dr);
      const double* w = &kNormal[static_cast<std::size_t>(dr + 3)][3];
      const int* unknown = &box.unknownAt(b + static_cast<std::size_t>(dr * box.width()));
      const float* v = &z[k + static_cast<std::size_t>(dr * cols)];
      for (int dc = -reach; dc <= reach; ++dc) {
        // A hole's value (NaN) is read too, and left out without a branch.
        const int j = unknown[dc];
        given += w[dc] * (j < 0 ? v[dc] : 0.0f);
        if (static_cast<unsigned>(j) <= static_cast<unsigned>(i)) row[j - first] = w[dc];
      }
    }
    rhs[static_cast<std::size_t>(i)] = -given;
    return;
  }
  auto near = [&](int nr, int nc) { return std::abs(nr - r) + std::abs(nc - c) <= 1; };
  for (int dr = -2; dr <= 2; ++dr)
    for (int dc = std::abs(dr) - 2; dc <= 2 - std::abs(dr); ++dc)
      for (const auto& [sr, sc] : {std::pair{0, 1}, {1, 0}}) {
        const int nr = r + dr, nc = c + dc, mr = nr + sr, mc = nc + sc;
        if (nr < 0 || nc < 0 || mr >= rows || mc >= cols || !(near(nr, nc) || near(mr, mc))) continue;
        Term t[10];
        const int na = curvatureTerms(nr, nc, rows, cols, t), nt = na + curvatureTerms(mr, mc, rows, cols, t + na);
        double own = 0, data = 0;
        for (int e = 0; e < nt; ++e) {
          if (e >= na) t[e].weight = -t[e].weight;
          if (t[e].node == k) own += t[e].weight;
        }
        if (own == 0) continue;
        for (int e = 0; e < nt; ++e)
          if (const int j = box.unknownAt(box.at(t[e].node)); j < 0)
            data += t[e].weight * z[t[e].node];
          else if (j <= i)
            normal.at(i, j) += own * t[e].weight;
        given += own * data;
      }
  rhs[static_cast<std::size_t>(i)] = -given;
}

// Solves the group of s.holes into z; false (z untouched) when the data do
// not fix it. The unknowns are numbered in reverse Cuthill-McKee order (the
// walk from the group's first hole, reversed): the walk's front stays
// narrow, and so does the envelope of the normal equations, which the
// factor keeps.
bool solveGroup(float* z, int rows, int cols, Scratch& s) {
  const std::vector<std::size_t>& holes = s.holes;
  Box& box = s.box;
  box.reset(holes, rows, cols);
  const int n = static_cast<int>(holes.size());
  s.place.resize(holes.size());
  for (int i = 0; i < n; ++i) {
    const std::size_t k = holes[static_cast<std::size_t>(i)];
    box.unknown(k) = i, s.place[static_cast<std::size_t>(i)] = box.at(k);
  }
  walk(s);
  std::size_t entries = 0;
  for (int i = 0; i < n; ++i) {
    box.unknown(holes[static_cast<std::size_t>(s.order[static_cast<std::size_t>(i)])]) = i;
    entries += static_cast<std::size_t>(i - s.first[static_cast<std::size_t>(i)] + 1);
  }
  if (entries > kMostEntries) return false;

  s.normal.reset(s.first);
  s.x.resize(holes.size());
  // Row by row of the grid, which the data are read in.
  for (std::size_t h = 0; h < holes.size(); ++h)
    addRow(s.normal, s.x, box, z, rows, cols, box.unknown(holes[h]), holes[h], s.place[h]);
  // A group the data leave free shows as a pivot lost in rounding.
  if (!s.normal.factorise(1e-12)) return false;
  s.normal.solve(s.x);
  if (!std::all_of(s.x.begin(), s.x.end(), [](double v) { return std::isfinite(v); })) return false;
  for (const std::size_t k : holes) z[k] = static_cast<float>(s.x[static_cast<std::size_t>(box.unknown(k))]);
  return true;
}

// The groups of the holes of `runs` to solve outright, largest first, so
// the threads end together; `whole` false when one is too large.
struct Group {
  std::size_t group, holes;  // of RunGroups
};
struct Grouped {
  RunGroups runs;
  std::vector<Group> groups;
  bool whole = true;
};
Grouped groupedRuns(const std::vector<Run>& runs, int rows, std::size_t most, ThreadPool* pool) {
  Grouped out{groupsOf(runs, rows, pool), {}, true};
  const RunGroups& found = out.runs;
  for (std::size_t g = 0; g < found.size(); ++g) {
    std::size_t holes = 0;
    for (std::size_t m = found.begin[g]; m < found.begin[g + 1]; ++m)
      holes += static_cast<std::size_t>(runs[found.member[m]].to - runs[found.member[m]].from);
    if (holes <= most)
      out.groups.push_back({g, holes});
    else
      out.whole = false;
  }
  std::sort(out.groups.begin(), out.groups.end(),
            [](const Group& a, const Group& b) { return a.holes != b.holes ? a.holes > b.holes : a.group < b.group; });
  return out;
}

// Solves each group of the holes of `runs` outright; false when one is left
// NaN (too large, or not fixed by the data). Each group writes its own
// holes only and reads only data, so the order does not matter.
bool solveGrouped(float* z, int rows, int cols, ThreadPool& pool, const std::vector<Run>& runs, const Grouped& found) {
  if (static_cast<std::size_t>(rows) * cols > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return false;  // the nodes are numbered in 32 bits: a larger grid is relaxed instead
  const std::vector<Group>& groups = found.groups;
  if (groups.empty()) return found.whole;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> solved{true};
  auto work = [&] {
    Scratch s;
    for (std::size_t g; (g = next++) < groups.size();) {
      s.holes.clear();
      const std::size_t group = groups[g].group;
      for (std::size_t m = found.runs.begin[group]; m < found.runs.begin[group + 1]; ++m) {
        const Run& run = runs[found.runs.member[m]];
        for (int c = run.from; c < run.to; ++c) s.holes.push_back(static_cast<std::size_t>(run.row) * cols + c);
      }
      if (!solveGroup(z, rows, cols, s)) solved = false;
    }
  };
  const int workers = std::max(1, std::min<int>(pool.threads(), static_cast<int>(groups.size())));
  pool.run(workers, [&work](long) { work(); });
  return found.whole && solved;
}

bool solveRuns(float* z, int rows, int cols, ThreadPool& pool, std::size_t most, const std::vector<Run>& runs) {
  return solveGrouped(z, rows, cols, pool, runs, groupedRuns(runs, rows, most, &pool));
}

// The runs of a[0..na) and b[0..nb) (of one row, in order) both cover,
// into out.
void common(const Run* a, std::size_t na, const Run* b, std::size_t nb, std::vector<Run>& out) {
  out.clear();
  for (std::size_t i = 0, j = 0; i < na && j < nb;) {
    const int from = std::max(a[i].from, b[j].from), to = std::min(a[i].to, b[j].to);
    if (from < to) out.push_back({a[i].row, from, to});
    (a[i].to < b[j].to ? i : j)++;
  }
}

// The holes more than `band` steps from every datum along rows, columns
// and diagonals (no datum in the square of side 2 band + 1 about them), as
// runs: those of each row more than `band` steps along it from the data,
// in common over the rows about it.
std::vector<Run> deepRuns(const std::vector<Run>& holes, int rows, int cols, ThreadPool& pool, int band) {
  std::vector<Run> far;
  for (const Run& h : holes)
    if (const int from = h.from + (h.from > 0 ? band : 0), to = h.to - (h.to < cols ? band : 0); from < to)
      far.push_back({h.row, from, to});
  const std::vector<std::size_t> start = rowStarts(far, rows);
  auto row = [&](long r) { return far.data() + start[static_cast<std::size_t>(r)]; };
  auto count = [&](long r) { return start[static_cast<std::size_t>(r) + 1] - start[static_cast<std::size_t>(r)]; };
  std::vector<std::vector<Run>> found(static_cast<std::size_t>(pool.threads()));
  const int parts = inParts(rows, pool, [&](int part, long from, long to) {
    std::vector<Run> deep, next;
    for (long r = from; r < to; ++r) {
      const long top = std::max(0L, r - band), bottom = std::min<long>(rows - 1, r + band);
      deep.assign(row(top), row(top) + count(top));
      for (long rr = top + 1; rr <= bottom && !deep.empty(); ++rr) {
        common(deep.data(), deep.size(), row(rr), count(rr), next);
        std::swap(deep, next);
      }
      for (Run& d : deep) d.row = static_cast<int>(r);
      found[static_cast<std::size_t>(part)].insert(found[static_cast<std::size_t>(part)].end(), deep.begin(),
                                                   deep.end());
    }
  });
  return joined(found, parts);
}

// The runs of `holes` less those of `deep`, which lie within them.
std::vector<Run> without(const std::vector<Run>& holes, const std::vector<Run>& deep) {
  std::vector<Run> out;
  out.reserve(holes.size());
  std::size_t d = 0;
  for (const Run& h : holes) {
    int from = h.from;
    for (; d < deep.size() && deep[d].row == h.row && deep[d].to <= h.to; ++d) {
      if (from < deep[d].from) out.push_back({h.row, from, deep[d].from});
      from = deep[d].to;
    }
    if (from < h.to) out.push_back({h.row, from, h.to});
  }
  return out;
}

// The runs of NaN of the coarse grid, coarse node (R, C) being node
// (2R, 2C) of the grid whose runs of NaN are `holes`; runs that touch are
// one, as they would be found.
std::vector<Run> coarseRuns(const std::vector<Run>& holes) {
  std::vector<Run> out;
  for (const Run& h : holes) {
    if (h.row & 1) continue;
    const Run c{h.row / 2, (h.from + 1) / 2, (h.to + 1) / 2};
    if (c.from >= c.to) continue;
    if (!out.empty() && out.back().row == c.row && out.back().to == c.from)
      out.back().to = c.to;
    else
      out.push_back(c);
  }
  return out;
}

// The runs of NaN among the holes of `holes` (the data are not NaN).
std::vector<Run> blankWithin(const float* z, int cols, const std::vector<Run>& holes) {
  std::vector<Run> out;
  for (const Run& h : holes) {
    const float* v = &z[static_cast<std::size_t>(h.row) * cols];
    for (int c = h.from; c < h.to; ++c)
      if (std::isnan(v[c])) {
        const int start = c;
        while (c + 1 < h.to && std::isnan(v[c + 1])) ++c;
        out.push_back({h.row, start, c + 1});
      }
  }
  return out;
}

// solveHoles on the pool, for the rows x cols values at z, whose runs of
// NaN are `holes`.
bool solveLevels(float* z, int rows, int cols, ThreadPool& pool, std::size_t most, const std::vector<Run>& holes) {
  constexpr int kBand = 8;       // nodes from the data solved on this level
  constexpr int kSmallest = 16;  // a grid narrower than this is solved outright
  if (std::min(rows, cols) < kSmallest) return solveRuns(z, rows, cols, pool, most, holes);
  const std::vector<Run> deep = deepRuns(holes, rows, cols, pool, kBand);
  if (deep.empty()) return solveRuns(z, rows, cols, pool, most, holes);
  // The groups of the holes nearer the data are found on a thread of their
  // own (or later, when none can start) while the coarser grids are solved.
  const std::vector<Run> band = without(holes, deep);
  std::future<Grouped> bandGroups =
      std::async(std::launch::async | std::launch::deferred, [&] { return groupedRuns(band, rows, most, nullptr); });
  // Every other node of every other row, filled, gives the nodes deep in
  // the holes: coarse node (R, C) is node (2R, 2C).
  const int cr = (rows + 1) / 2, cc = (cols + 1) / 2;
  // Every value is set below, on the threads (and the pages with them).
  const std::unique_ptr<float[]> coarse(new float[static_cast<std::size_t>(cr) * cc]);
  std::atomic<bool> data{false};
  inParts(cr, pool, [&](int, long from, long to) {
    bool any = false;
    for (long r = from; r < to; ++r)
      for (int c = 0; c < cc; ++c) {
        const float v = z[static_cast<std::size_t>(2 * r) * cols + 2 * c];
        coarse[static_cast<std::size_t>(r) * cc + c] = v;
        any = any || !std::isnan(v);
      }
    if (any) data = true;
  });
  if (!data) return solveRuns(z, rows, cols, pool, most, holes);
  const bool closed = solveLevels(coarse.get(), cr, cc, pool, most, coarseRuns(holes));
  // Midway between coarse nodes, the cubic through the four nearest
  // (clamped at the edges), which keeps a quadratic surface.
  auto at = [&](int r, int c) {
    return static_cast<double>(
        coarse[static_cast<std::size_t>(std::clamp(r, 0, cr - 1)) * cc + std::clamp(c, 0, cc - 1)]);
  };
  auto along = [&](int r, int c) {  // fine column c on coarse row r
    const int c0 = c / 2;
    if (!(c & 1) || c0 + 1 >= cc) return at(r, c0);
    return (9 * (at(r, c0) + at(r, c0 + 1)) - at(r, c0 - 1) - at(r, c0 + 2)) / 16;
  };
  inParts(static_cast<long>(deep.size()), pool, [&](int, long from, long to) {
    for (auto i = static_cast<std::size_t>(from); i < static_cast<std::size_t>(to); ++i) {
      const int r = deep[i].row, r0 = r / 2;
      for (int c = deep[i].from; c < deep[i].to; ++c)
        z[static_cast<std::size_t>(r) * cols + c] = static_cast<float>(
            !(r & 1) || r0 + 1 >= cr
                ? along(r0, c)
                : (9 * (along(r0, c) + along(r0 + 1, c)) - along(r0 - 1, c) - along(r0 + 2, c)) / 16);
    }
  });
  // A coarse group left open leaves NaN in the deep nodes it gives, and so
  // in the group about them.
  return closed ? solveGrouped(z, rows, cols, pool, band, bandGroups.get())
                : solveRuns(z, rows, cols, pool, most, blankWithin(z, cols, holes));
}

}  // namespace

bool solveHoles(std::vector<float>& z, int rows, int cols, ThreadPool& pool, std::size_t most) {
  return solveLevels(z.data(), rows, cols, pool, most, holeRuns(z.data(), rows, cols, pool));
}

}  // namespace brackwen
