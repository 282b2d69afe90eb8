#include "brackwen/tiles.h"

#include <cmath>
#include <string>

#include "core/treatment.h"

namespace brackwen {

namespace {

constexpr double kWavelengths = 4;    // reach of a band filter, in its longest wavelength
constexpr double kHeights = 64;       // reach of a continuation, in its height
constexpr double kDerivative = 32;    // reach of a derivative, in nodes per order
constexpr double kAzimuthNodes = 64;  // reach of the azimuth slice, in nodes

// The reach of one operation: in the units of its lengths, and in nodes.
struct Reach {
  double length = 0, nodes = 0;
};

Reach reachOf(const Operation& op) {
  switch (op.kind) {
    case OpKind::LowPass:
    case OpKind::HighPass: return {kWavelengths * op.a, 0};
    case OpKind::BandPass:
    case OpKind::BandReject: return {kWavelengths * std::max(op.a, op.b), 0};
    case OpKind::Continue: return {kHeights * std::fabs(op.a), 0};
    case OpKind::Derivative: return {0, kDerivative * op.order};
    case OpKind::DerivativeX:
    case OpKind::DerivativeY:
    case OpKind::HorizontalGradient:
    case OpKind::AnalyticSignal:
    case OpKind::Tilt: return {0, kDerivative};
    case OpKind::GaussianLowPass:
    case OpKind::GaussianHighPass: return {kWavelengths * op.a, 0};
    case OpKind::Azimuth:
    case OpKind::ReduceToPole: return {0, kAzimuthNodes};
  }
  return {};
}

long nodes(double length, double spacing, double extra) {
  return static_cast<long>(std::ceil(length / spacing + extra));
}

}  // namespace

Overlap tileOverlap(const std::vector<Operation>& ops, const Treatment& t, double dx, double dy) {
  if (t.mapUnits && !(dx > 0 && dy > 0 && std::isfinite(dx) && std::isfinite(dy)))
    throw Error(ErrorCode::InvalidArgument, "the grid's coordinates give no positive spacing (X " + std::to_string(dx) +
                                                ", Y " + std::to_string(dy) + "): use --units grid");
  Reach sum;
  for (const Operation& op : ops) {
    const Reach r = reachOf(op);
    sum.length += r.length;
    sum.nodes += r.nodes;
  }
  if (!t.mapUnits) dx = dy = 1;
  return {nodes(sum.length, dy, sum.nodes), nodes(sum.length, dx, sum.nodes)};
}

std::size_t filterBytes(long rows, long cols, const Treatment& t) {
  // Per node: the value (4), the blank mask (1), the index of a blank to
  // fill (8) and the coarser levels of the fill (4/3, rounded up).
  constexpr std::size_t kPerNode = 15;
  const auto n1 = static_cast<std::size_t>(transformLength(rows, t.mirror));
  const auto n2 = static_cast<std::size_t>(transformLength(cols, t.mirror));
  const std::size_t transform = n1 * 2 * (n2 / 2 + 1) * sizeof(double);
  return transform + kPerNode * static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

}  // namespace brackwen
