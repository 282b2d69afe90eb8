// The road of a grid into the wavenumber domain: the plane removed (with
// mirror edges), the blanks filled, the extension into the transform's
// array. The transform is the caller's: Workspace::forward() for the whole
// spectrum, or Workspace::filter() for factors alone.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "brackwen/filter.h"
#include "core/treatment.h"
#include "core/workspace.h"

namespace brackwen {

// A grid extended for its transform.
struct Transformed {
  std::unique_ptr<Workspace> ws;
  TrendPlane plane;                       // removed from the data (zero without mirror edges)
  std::unique_ptr<std::uint8_t[]> blank;  // 1 at the blank nodes (null: none)
  double dx = 1, dy = 1;                  // the spacing in the units of the wavenumbers
  double scale = 1;                       // the divisor that makes the spectrum FFTW's / (rows * cols)
};

// Throws Error when every node is blank, or the map spacing is not
// positive. Hands the memory of g's values back to the system: they read as
// zeros until written again.
Transformed extendForTransform(Grid& g, const Treatment& t, const ProgressCallback& progress);

// The wavenumber of spectrum element (a, b).
Wave waveAt(const Transformed& t, long a, long b);

}  // namespace brackwen
