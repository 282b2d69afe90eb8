// A grid thinned for the surface display: block means of step x step nodes,
// so that no more profiles are drawn than the picture can tell apart.
#pragma once
#include <vector>

#include "brackwen/grid.h"

namespace brackwen::cli {

struct Thinned {
  int rows, cols, step;
  std::vector<float> z;  // row by row, row 0 the southern
  float minimum;         // of the thinned values
};

// At most `most` nodes along either axis; blanks are left out of the means
// (a block of blanks only takes the fill of the grid's blanks).
Thinned thin(const Grid& g, int most);

}  // namespace brackwen::cli
