/*
 * Gathers the length scales, blank count and value range of a grid, and rejects filter wavelengths
 * too short for it. gridFacts starts from the result of lengthFacts and adds what one pass over
 * the values finds, split across threads. checkWavelengths reads only the shortest wavelength and
 * the unit from those facts, so the result of either function will do.
 */
#include "brackwen/facts.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/workspace.h"

namespace brackwen {

namespace {

// The unit of lengths as messages write it after a number.
std::string unitOfLengths(const Grid& g, bool gridUnits) {
  if (gridUnits) return "cells";
  // Tested before the grid's own unit, which therefore has no say for a geographic grid.
  if (g.crs == CrsKind::Geographic) return "m";
  const std::string& u = g.coordinateUnit;
  if (u == "metre" || u == "meter" || u == "metres" || u == "meters" || u == "m") return "m";
  if (u == "kilometre" || u == "kilometer" || u == "km") return "km";
  return u;
}

}  // namespace

GridFacts lengthFacts(const Grid& g, bool gridUnits) {
  GridFacts f;
  f.spacing = lengthSpacing(g, gridUnits);
  f.lengthUnit = unitOfLengths(g, gridUnits);
  if (g.crs == CrsKind::Geographic && !gridUnits) f.earth = flatEarth(g);
  // The finer axis sets it: spacings of 50 and 100 give 100.
  f.shortest = 2 * std::min(f.spacing.dx, f.spacing.dy);
  f.longest = std::max(g.cols * f.spacing.dx, g.rows * f.spacing.dy);
  return f;
}

GridFacts gridFacts(const Grid& g, bool gridUnits, int threads) {
  GridFacts f = lengthFacts(g, gridUnits);
  // Each part's blanks and range, then the parts in order: minimum, maximum
  // and a count come out the same however the rows are split.
  struct Part {
    std::size_t blanks = 0;
    double lo = std::numeric_limits<double>::infinity(), hi = -std::numeric_limits<double>::infinity();
  };
  const int workers = threadsForNodes(static_cast<long>(g.size()), threadsFor(threads));
  std::vector<Part> parts(static_cast<std::size_t>(workers));
  std::atomic<std::size_t> next = 0;
  parallelRows(g.rows, workers, [&](long from, long to) {
    Part p;
    for (auto k = static_cast<std::size_t>(from) * g.cols; k < static_cast<std::size_t>(to) * g.cols; ++k)
      if (const float v = g.z[k]; std::isnan(v)) {
        ++p.blanks;
      } else {
        p.lo = std::min(p.lo, static_cast<double>(v));
        p.hi = std::max(p.hi, static_cast<double>(v));
      }
    // Each call takes a slot of its own, in whatever order the calls end, so no lock is needed;
    // there must be at most `workers` calls. A slot left untaken keeps its zero count and
    // infinities, which change nothing below.
    parts[next++] = p;
  });
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const Part& p : parts) {
    f.blanks += p.blanks;
    lo = std::min(lo, p.lo);
    hi = std::max(hi, p.hi);
  }
  f.blankFraction = g.size() ? static_cast<double>(f.blanks) / static_cast<double>(g.size()) : 0;
  // With no value read, lo is still +infinity and hi -infinity, so both limits become NaN.
  f.zmin = lo <= hi ? lo : std::numeric_limits<double>::quiet_NaN();
  f.zmax = lo <= hi ? hi : std::numeric_limits<double>::quiet_NaN();
  return f;
}

std::vector<double> wavelengthsOf(const Operation& op) {
  switch (op.kind) {
    case OpKind::LowPass:
    case OpKind::HighPass:
    case OpKind::GaussianLowPass:
    case OpKind::GaussianHighPass: return {op.a};
    case OpKind::BandPass:
    case OpKind::BandReject: return {op.a, op.b};
    // With no wavelengths to test, checkWavelengths lets the operation pass.
    default: return {};
  }
}

// Stops at the first wavelength that is too short; one of exactly two cells passes.
void checkWavelengths(const std::vector<Operation>& ops, const GridFacts& facts) {
  for (const Operation& op : ops)
    for (const double wl : wavelengthsOf(op))
      if (wl < facts.shortest) {
        const std::string unit = facts.lengthUnit.empty() ? "" : " " + facts.lengthUnit;
        char why[256];
        std::snprintf(why, sizeof why,
                      "%s: the wavelength %.6g%s is shorter than two cells, where it cannot act; the shortest "
                      "this grid resolves is %.6g%s",
                      describe(op).c_str(), wl, unit.c_str(), facts.shortest, unit.c_str());
        throw Error(ErrorCode::InvalidArgument, why);
      }
}

}  // namespace brackwen
