#include "brackwen/separate.h"

#include <cmath>
#include <utility>

namespace brackwen {

namespace {

// A regional near `regional` and the residual input - regional, both 4-byte
// reals, that add back to `input`: residual = fl(input - regional); then
// input - residual is exact whenever |regional| <= |input| (Dekker's
// Fast2Sum), so the regional taken as that difference adds back with no
// rounding. Where |regional| is larger no pair of 4-byte reals near it may
// sum to the input exactly (near a zero of the input); the sum is then
// within half a unit in the last place of the regional.
std::pair<float, float> addingBack(float input, float regional) {
  const float residual = input - regional;
  return {input - residual, residual};
}

}  // namespace

Separation separate(const Grid& g, double wavelength, bool gaussian, const Treatment& t,
                    const ProgressCallback& progress) {
  const Operation lowPass{gaussian ? OpKind::GaussianLowPass : OpKind::LowPass, wavelength, 0, 0, {}};
  Separation s{g, g};
  filterGrid(s.regional, {lowPass}, t, progress);
  for (std::size_t k = 0; k < g.size(); ++k) {
    const float input = g.z[k];
    if (std::isnan(input)) continue;
    const auto [regional, residual] = addingBack(input, s.regional.z[k]);
    s.regional.z[k] = regional;
    s.residual.z[k] = residual;
  }
  return s;
}

}  // namespace brackwen
