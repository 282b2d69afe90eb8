#include "core/transform.h"

#include "brackwen/facts.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace brackwen {

Transformed transformForward(Grid& g, const Treatment& t, const ProgressCallback& progress) {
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
  const std::size_t blanks = countBlanks(g);
  if (blanks == g.size()) throw Error(ErrorCode::ComputeFailed, "every node of the grid is blank");
  if (blanks) {
    out.blank.resize(g.size());
    for (std::size_t k = 0; k < g.size(); ++k) out.blank[k] = std::isnan(g.z[k]);
  }
  if (t.mirror) {
    out.plane = fitPlane(g);
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c)
        g.at(r, c) = static_cast<float>(static_cast<double>(g.at(r, c)) - out.plane.at(r, c));
  }
  report(progress, 0.1, "filling blanks");
  fillBlanks(g.z, g.rows, g.cols);

  const long N1 = transformLength(g.rows, t.mirror), N2 = transformLength(g.cols, t.mirror);
  out.ws = std::make_unique<Workspace>(N1, N2);
  Workspace& ws = *out.ws;
  const AxisExtension e1 = extendAxis(g.rows, N1), e2 = extendAxis(g.cols, N2);
  report(progress, 0.2, "extending");
  // The rows of the grid extended along X, then the margin rows made from
  // them; then the taper.
  auto reflected = [](const AxisExtension& e, long t, auto&& value) {
    const auto k = static_cast<std::size_t>(t);
    return e.mirror[k] < 0 ? value(e.edge[k]) : 2 * value(e.edge[k]) - value(e.mirror[k]);
  };
  parallelRows(g.rows, [&](long from, long to) {
    for (long a = from; a < to; ++a) {
      double* row = ws.row(a);
      const float* src = &g.at(static_cast<int>(a), 0);
      for (long b = 0; b < N2; ++b) row[b] = reflected(e2, b, [src](int c) { return static_cast<double>(src[c]); });
    }
  });
  parallelRows(N1 - g.rows, [&](long from, long to) {
    for (long a = g.rows + from; a < g.rows + to; ++a) {
      double* row = ws.row(a);
      for (long b = 0; b < N2; ++b) row[b] = reflected(e1, a, [&](int r) { return ws.row(r)[b]; });
    }
  });
  if (t.mirror)
    parallelRows(N1, [&](long from, long to) {
      for (long a = from; a < to; ++a) {
        double* row = ws.row(a);
        const double wa = e1.weight[static_cast<std::size_t>(a)];
        for (long b = 0; b < N2; ++b) row[b] *= wa * e2.weight[static_cast<std::size_t>(b)];
      }
    });
  report(progress, 0.3, "transforming");
  ws.forward();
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

void filterGrid(Grid& g, const std::vector<Operation>& ops, const Treatment& t, const ProgressCallback& progress) {
  checkWavelengths(ops, gridFacts(g, !t.mapUnits));
  Transformed tr = transformForward(g, t, progress);
  Workspace& ws = *tr.ws;
  const Shape shape{ws.rows(), ws.cols(), !t.mapUnits};
  report(progress, 0.55, "filtering");
  parallelRows(ws.rows(), [&](long from, long to) {
    for (long a = from; a < to; ++a) {
      std::complex<double>* row = ws.spectrumRow(a);
      for (long b = 0; b < ws.halfCols(); ++b) {
        const Wave w = waveAt(tr, a, b);
        double f = 1 / tr.scale;
        for (const Operation& op : ops) f *= factor(op, w, shape);
        row[b] *= f;
      }
    }
  });
  report(progress, 0.65, "transforming back");
  ws.inverse();

  bool keepPlane = t.mirror;
  for (const Operation& op : ops) keepPlane = keepPlane && keepsMean(op);
  report(progress, 0.85, "writing");
  bool overflow = false;
  for (int r = 0; r < g.rows; ++r) {
    const double* row = ws.row(r);
    for (int c = 0; c < g.cols; ++c) {
      double v = row[c] + (keepPlane ? tr.plane.at(r, c) : 0.0);
      if (!(std::fabs(v) <= FLT_MAX)) overflow = true;
      if (!tr.blank.empty() && tr.blank[static_cast<std::size_t>(r) * g.cols + c])
        v = std::numeric_limits<double>::quiet_NaN();
      g.at(r, c) = static_cast<float>(v);
    }
  }
  if (overflow)
    throw Error(ErrorCode::ComputeFailed,
                "the result does not fit 4-byte reals (continuing that far down amplifies the short "
                "wavelengths without bound)");
}

}  // namespace brackwen
