/*
 * Averages blocks of nodes into a smaller grid without blanks and finds its lowest value.
 */
#include "workbench/thin.h"

#include <algorithm>
#include <cmath>

#include "core/treatment.h"

namespace brackwen::cli {

Thinned thin(const Grid& g, int most) {
  Thinned t{};
  // Rounds up: 200 nodes with most = 64 give step 4, so 50 blocks.
  t.step = std::max(1, (std::max(g.rows, g.cols) + most - 1) / most);
  t.rows = (g.rows + t.step - 1) / t.step;
  t.cols = (g.cols + t.step - 1) / t.step;
  t.z.assign(static_cast<std::size_t>(t.rows) * t.cols, 0.0f);
  for (int r = 0; r < t.rows; ++r)
    for (int c = 0; c < t.cols; ++c) {
      double sum = 0;
      int n = 0;
      for (int rr = r * t.step; rr < std::min(g.rows, (r + 1) * t.step); ++rr)
        for (int cc = c * t.step; cc < std::min(g.cols, (c + 1) * t.step); ++cc)
          if (const float v = g.at(rr, cc); !std::isnan(v)) sum += v, ++n;
      t.z[static_cast<std::size_t>(r) * t.cols + c] = n ? static_cast<float>(sum / n) : NAN;
    }
  // Has to come before the minimum, since a NaN left in z would upset the comparisons.
  fillBlanks(t.z, t.rows, t.cols);
  t.minimum = *std::min_element(t.z.begin(), t.z.end());
  return t;
}

}  // namespace brackwen::cli
