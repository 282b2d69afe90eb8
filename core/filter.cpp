#include "core/transform.h"

#include "brackwen/facts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace brackwen {

namespace {

std::size_t countBlanksOn(const Grid& g, int threads) {
  std::atomic<std::size_t> n = 0;
  parallelRows(g.rows, threads, [&](long from, long to) {
    std::size_t here = 0;
    for (auto k = static_cast<std::size_t>(from) * g.cols; k < static_cast<std::size_t>(to) * g.cols; ++k)
      here += std::isnan(g.z[k]);
    n += here;
  });
  return n;
}

}  // namespace

Transformed extendForTransform(Grid& g, const Treatment& t, const ProgressCallback& progress) {
  Transformed out;
  if (t.mapUnits) {
    if (!(g.dx > 0) || !(g.dy > 0) || !std::isfinite(g.dx) || !std::isfinite(g.dy))
      throw Error(ErrorCode::InvalidArgument, "the grid's coordinates give no positive spacing (X " +
                                                  std::to_string(g.dx) + ", Y " + std::to_string(g.dy) +
                                                  "): use --units grid");
    const Spacing s = lengthSpacing(g, false);
    out.dx = s.dx;
    out.dy = s.dy;
  }
  const long N1 = transformLength(g.rows, t.mirror), N2 = transformLength(g.cols, t.mirror);
  const int threads = threadsForNodes(N1 * N2, threadsFor(t.threads));
  const std::size_t blanks = countBlanksOn(g, threads);
  if (blanks == g.size()) throw Error(ErrorCode::ComputeFailed, "every node of the grid is blank");
  // The transform is planned while the grid is prepared.
  out.ws = std::make_unique<Workspace>(N1, N2, threads);
  // The plane comes off each row as the row is extended, unless the blanks
  // must be filled from the values without it first: then it comes off as
  // the blanks are marked, in one pass.
  auto subtractPlane = [&g, &plane = out.plane](int r) {
    for (int c = 0; c < g.cols; ++c) g.at(r, c) = static_cast<float>(static_cast<double>(g.at(r, c)) - plane.at(r, c));
  };
  const bool planeWithExtension = t.mirror && !blanks;
  if (t.mirror) out.plane = fitPlane(g);
  if (blanks) {
    out.blank = BlankMask(g.rows, g.cols);
    out.ws->pool().rows(g.rows, [&](long from, long to) {
      for (int r = static_cast<int>(from); r < to; ++r) {
        out.blank.mark(r, &g.at(r, 0), g.cols);
        if (t.mirror) subtractPlane(r);
      }
    });
    report(progress, 0.1, "filling blanks");
    fillBlanks(g.z, g.rows, g.cols, out.ws->pool());
  }

  Workspace& ws = *out.ws;
  const AxisExtension e1 = extendAxis(g.rows, N1), e2 = extendAxis(g.cols, N2);
  report(progress, 0.2, "extending");
  // The rows of the grid extended along X and tapered there (the taper is 1
  // on the grid), then the margin rows made from them and tapered along Y:
  // one pass over the array.
  auto reflected = [](const AxisExtension& e, long t, auto&& value) {
    const auto k = static_cast<std::size_t>(t);
    return e.mirror[k] < 0 ? value(e.edge[k]) : 2 * value(e.edge[k]) - value(e.mirror[k]);
  };
  out.ws->pool().rows(g.rows, [&](long from, long to) {
    for (long a = from; a < to; ++a) {
      if (planeWithExtension) subtractPlane(static_cast<int>(a));
      double* row = ws.row(a);
      const float* src = &g.at(static_cast<int>(a), 0);
      for (long b = 0; b < N2; ++b)
        row[b] = reflected(e2, b, [src](int c) { return static_cast<double>(src[c]); }) *
                 e2.weight[static_cast<std::size_t>(b)];
    }
  });
  // The grid's values are in the array now: their memory goes back to the
  // system before the margin rows take theirs.
  releasePages(g.z.data(), g.z.size() * sizeof(float));
  out.ws->pool().rows(N1 - g.rows, [&](long from, long to) {
    for (long a = g.rows + from; a < g.rows + to; ++a) {
      double* row = ws.row(a);
      const double wa = e1.weight[static_cast<std::size_t>(a)];
      for (long b = 0; b < N2; ++b) row[b] = reflected(e1, a, [&](int r) { return ws.row(r)[b]; }) * wa;
    }
  });
  out.scale = static_cast<double>(N1) * static_cast<double>(N2);
  return out;
}

Wave waveAt(const Transformed& t, long a, long b) {
  const long N1 = t.ws->rows(), N2 = t.ws->cols();
  Wave w;
  w.p = a <= N1 / 2 ? a : a - N1;
  w.q = b;
  w.ku = static_cast<double>(w.p) / (static_cast<double>(N1) * t.dy);
  w.kv = static_cast<double>(w.q) / (static_cast<double>(N2) * t.dx);
  w.k = std::hypot(w.ku, w.kv);
  return w;
}

namespace {

// The plane removed before the transform as the operations leave it: kept
// by those that keep the mean, its slope the constant of a first horizontal
// derivative, gone after anything else.
TrendPlane trendAfter(const std::vector<Operation>& ops, TrendPlane p, double dx, double dy) {
  for (const Operation& op : ops) {
    if (keepsMean(op)) continue;
    const double level = op.kind == OpKind::DerivativeX ? p.bx / dx : op.kind == OpKind::DerivativeY ? p.by / dy : 0;
    p.a = level, p.bx = 0, p.by = 0;
  }
  return p;
}

// Multiplies the spectrum by the factors of the operations, FFTW's scale
// divided out, a part at a time: each row's wavenumbers, then each
// operation's factors for the part of the row, as reals where every factor
// is real.
class Factors {
 public:
  Factors(const Transformed& tr, const std::vector<Operation>& ops, const Shape& shape)
      : tr_(tr), ops_(ops), shape_(shape), realFactors_(std::all_of(ops.begin(), ops.end(), hasRealFactor)) {
    for (long b = 0; b < tr.ws->halfCols(); ++b) kv_.push_back(waveAt(tr, 0, b).kv);
  }

  // Rows a0..a1, columns c0..c1, in pieces of a few cache lines.
  void multiply(long a0, long a1, long c0, long c1) const {
    constexpr long kPiece = 32;
    std::array<double, kPiece> k, real;
    std::array<std::complex<double>, kPiece> complex;
    for (long a = a0; a < a1; ++a) {
      const Wave edge = waveAt(tr_, a, 0);
      std::complex<double>* row = tr_.ws->spectrumRow(a);
      for (long from = c0; from < c1; from += kPiece) {
        const long n = std::min(kPiece, c1 - from);
        const double* kv = kv_.data() + from;
        for (long b = 0; b < n; ++b) k[b] = std::sqrt(edge.ku * edge.ku + kv[b] * kv[b]);
        const WaveRow waves{edge.p, edge.ku, kv, k.data(), n};
        if (realFactors_) {
          apply(real.data(), waves, from, row + from);
        } else {
          apply(complex.data(), waves, from, row + from);
        }
      }
    }
  }

 private:
  const Transformed& tr_;
  const std::vector<Operation>& ops_;
  const Shape shape_;
  const bool realFactors_;
  std::vector<double> kv_;

  template <class Value>
  void apply(Value* f, const WaveRow& waves, long q0, std::complex<double>* row) const {
    std::fill_n(f, waves.n, 1 / tr_.scale);
    for (const Operation& op : ops_) multiplyFactors(op, waves, q0, shape_, f);
    for (long b = 0; b < waves.n; ++b) row[b] *= f[b];
  }
};

// Writes value(r, c) of every node into g, blank where g was blank; throws
// when a value does not fit 4-byte reals as a grid file holds them (from
// Surfer's blank value up, a value reads back as a blank).
template <class Value>
void store(Grid& g, const Transformed& tr, Value value) {
  std::atomic<bool> overflow = false;
  tr.ws->pool().rows(g.rows, [&](long from, long to) {
    bool over = false;
    for (int r = static_cast<int>(from); r < to; ++r)
      for (int c = 0; c < g.cols; ++c) {
        if (tr.blank && tr.blank.at(r, c)) {
          g.at(r, c) = std::numeric_limits<float>::quiet_NaN();
          continue;
        }
        const double v = value(r, c);
        if (!(std::fabs(v) < kSurferBlank)) over = true;
        g.at(r, c) = static_cast<float>(v);
      }
    if (over) overflow = true;
  });
  if (overflow)
    throw Error(ErrorCode::ComputeFailed,
                "the result does not fit 4-byte reals as grid files hold them, below 1.70141e+38 (a far "
                "downward continuation amplifies the short wavelengths without bound)");
}

// The magnitude from the first derivatives of the filtered spectrum, each
// transformed back in turn from one kept copy; the squares of the
// horizontal ones gather in g.
void magnitude(Grid& g, Transformed& tr, OpKind kind, const TrendPlane& trend, const Shape& shape,
               const ProgressCallback& progress) {
  Workspace& ws = *tr.ws;
  const long half = ws.halfCols();
  std::vector<std::complex<double>> spectrum(static_cast<std::size_t>(ws.rows() * half));
  for (long a = 0; a < ws.rows(); ++a) std::copy_n(ws.spectrumRow(a), half, &spectrum[a * half]);
  auto derivative = [&](OpKind along) {
    const Operation op{along, 0, 0, 1, {}, {}, {}};
    ws.pool().rows(ws.rows(), [&](long from, long to) {
      for (long a = from; a < to; ++a) {
        std::complex<double>* row = ws.spectrumRow(a);
        for (long b = 0; b < half; ++b) row[b] = spectrum[a * half + b] * factor(op, waveAt(tr, a, b), shape);
      }
    });
    ws.inverse();
  };
  report(progress, 0.65, "derivative along X");
  derivative(OpKind::DerivativeX);
  const double slopeX = trend.bx / tr.dx, slopeY = trend.by / tr.dy;
  store(g, tr, [&](int r, int c) { return std::pow(ws.row(r)[c] + slopeX, 2); });
  report(progress, 0.72, "derivative along Y");
  derivative(OpKind::DerivativeY);
  const bool vertical = kind != OpKind::HorizontalGradient;
  store(g, tr, [&](int r, int c) {
    const double sum = g.at(r, c) + std::pow(ws.row(r)[c] + slopeY, 2);
    return vertical ? sum : std::sqrt(sum);
  });
  if (!vertical) return;
  report(progress, 0.79, "vertical derivative");
  derivative(OpKind::Derivative);
  store(g, tr, [&](int r, int c) {
    const double dz = ws.row(r)[c];
    if (kind == OpKind::Tilt)
      return std::atan2(dz, std::sqrt(static_cast<double>(g.at(r, c)))) * 180 / std::numbers::pi;
    return std::sqrt(g.at(r, c) + dz * dz);
  });
}

// Refuses an upward continuation so high that it damps the longest
// wavelength of the transform to nothing: only the mean would be left.
void refuseEmptyContinuation(const std::vector<Operation>& ops, const Transformed& tr, const Shape& shape) {
  const Wave across = waveAt(tr, 1, 0), along = waveAt(tr, 0, 1);
  const Wave& longest = across.k < along.k ? across : along;
  for (const Operation& op : ops)
    if (op.kind == OpKind::Continue && op.a > 0 && !(std::abs(factor(op, longest, shape)) > 0)) {
      char height[32];
      std::snprintf(height, sizeof height, "%g", op.a);
      std::string h = height;
      if (const std::size_t plus = h.find("e+"); plus != std::string::npos) h.erase(plus + 1, 1);
      throw Error(ErrorCode::InvalidArgument, "upward continuation of " + h + " leaves nothing");
    }
}

}  // namespace

void filterGrid(Grid& g, const std::vector<Operation>& ops, const Treatment& t, const ProgressCallback& progress) {
  for (std::size_t k = 0; k + 1 < ops.size(); ++k)
    if (isMagnitude(ops[k]))
      throw Error(ErrorCode::InvalidArgument, "the " + describe(ops[k]) + " ends the chain: nothing can follow it");
  const bool endsInMagnitude = !ops.empty() && isMagnitude(ops.back());
  const std::vector<Operation> linear(ops.begin(), ops.end() - (endsInMagnitude ? 1 : 0));
  checkWavelengths(ops, lengthFacts(g, !t.mapUnits));

  Transformed tr = extendForTransform(g, t, progress);
  Workspace& ws = *tr.ws;
  const Shape shape{ws.rows(), ws.cols(), !t.mapUnits};
  refuseEmptyContinuation(linear, tr, shape);
  const Factors factors(tr, linear, shape);
  const TrendPlane trend = trendAfter(linear, tr.plane, tr.dx, tr.dy);
  report(progress, 0.3, "transforming");
  if (endsInMagnitude) {
    // The magnitude reads the whole filtered spectrum.
    ws.forward();
    report(progress, 0.55, "filtering");
    ws.pool().rows(ws.rows(), [&](long from, long to) { factors.multiply(from, to, 0, ws.halfCols()); });
    magnitude(g, tr, ops.back().kind, trend, shape, progress);
    return;
  }
  ws.filter([&](long c0, long c1) { factors.multiply(0, ws.rows(), c0, c1); });
  ws.releaseRows(g.rows);  // the margin, before the grid's values take their memory again
  report(progress, 0.85, "writing");
  store(g, tr, [&](int r, int c) { return ws.row(r)[c] + trend.at(r, c); });
}

}  // namespace brackwen
