#include "brackwen/separate.h"

#include <cmath>

namespace brackwen {

Separation separate(const Grid& g, double wavelength, bool gaussian, const Treatment& t,
                    const ProgressCallback& progress) {
  const Operation lowPass{gaussian ? OpKind::GaussianLowPass : OpKind::LowPass, wavelength, 0, 0, {}};
  Separation s{g, g};
  filterGrid(s.regional, {lowPass}, t, progress);
  for (std::size_t k = 0; k < g.size(); ++k) {
    const float input = g.z[k];
    if (std::isnan(input)) continue;
    // residual = fl(input - regional); then input - residual is exact
    // whenever |regional| <= |input| (Dekker's Fast2Sum), so the regional
    // taken as that difference adds back to the input with no rounding.
    const float residual = input - s.regional.z[k];
    s.residual.z[k] = residual;
    s.regional.z[k] = input - residual;
  }
  return s;
}

}  // namespace brackwen
