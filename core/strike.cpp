/*
 * Turns two azimuths into a list of theta ranges, and gives the factor for one theta. sliceFactor
 * reads only the ranges that makeSlice stored, not zeroNinety or zeroZero.
 */
#include "brackwen/strike.h"

#include "filters/slicekinds.h"

namespace brackwen {

SliceOrRefusal makeSlice(float from, float to) {
  if (to < from) return {std::nullopt, "the first angle must be less than the second"};
  const std::optional<float> f1 = bw::slice::fold(from), f2 = bw::slice::fold(to);
  if (!f1 || !f2) return {std::nullopt, "azimuths lie between -360 and 360 degrees"};
  const float a1 = *f1, a2 = *f2;
  Slice s;
  s.zeroNinety = bw::slice::slicesNinety(a1, a2);
  s.zeroZero = bw::slice::slicesZero(a1, a2);
  // Without a case for these angles the ranges stay empty, and sliceFactor then gives 1 for every
  // theta.
  if (const bw::slice::SliceCase* c = bw::slice::sliceCase(a1, a2)) {
    const auto bounds = bw::slice::bounds(a1, a2);
    for (int n = 0; n < c->count; ++n) {
      const bw::slice::QuadrantCall& k = c->calls[n];
      s.ranges.push_back({k.positive, bounds[k.marglo], bounds[k.edgelo], bounds[k.edgehi], bounds[k.marghi]});
    }
  }
  return {s, {}};
}

double sliceFactor(const Slice& s, bool positive, float theta) {
  double f = 1;
  for (const SliceRange& r : s.ranges) {
    if (r.positive != positive) continue;
    // The margins leave both edges to the core. Two overlapping margins give 0.25, and a core's 0
    // survives later factors.
    const bool inMargin = (r.marglo <= theta && theta < r.edgelo) || (r.edgehi < theta && theta <= r.marghi);
    if (r.edgelo <= theta && theta <= r.edgehi)
      f = 0;
    else if (inMargin)
      f *= 0.5;
  }
  return f;
}

}  // namespace brackwen
