// The grid the blank fill is timed on: 4096 x 4096 nodes 25 m apart of a
// smooth field, a tenth of them blank in square holes whose sides run from
// `smallest` to `largest` nodes, always laid out alike.
#pragma once
#include "brackwen/grid.h"

namespace bw::bench {

constexpr int kHoledSize = 4096;

// With no holes when `largest` is 0.
brackwen::Grid holedGrid(int smallest, int largest);

}  // namespace bw::bench
