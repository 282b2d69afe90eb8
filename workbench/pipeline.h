// The road of a grid through the transform: the plane removed (with mirror
// edges), the blanks filled, the extension, the forward transform; then the
// operations' factors, the inverse transform, and the result cut back to
// the grid with its blanks and (after operations that keep the zero
// wavenumber) its plane put back.
//
// The transform works in double precision; the grid is kept as 4-byte
// reals, which hold any survey's values to far better than its accuracy.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "workbench/grid.h"
#include "workbench/operations.h"
#include "workbench/progress.h"
#include "workbench/treatment.h"
#include "workbench/workspace.h"

namespace bw::wb {

struct Treatment {
  bool mapUnits = true;  // else grid intervals
  bool mirror = true;    // else the periodic transform of the grid as it is
};

// A grid transformed forward.
struct Transformed {
  std::unique_ptr<Workspace> ws;
  Plane plane;                      // removed from the data (zero without mirror edges)
  std::vector<std::uint8_t> blank;  // 1 at the blank nodes (empty: none)
  double dx = 1, dy = 1;            // the spacing in the units of the wavenumbers
  double scale = 1;                 // the divisor that makes the spectrum FFTW's / (rows * cols)
};

// Throws Failure when every node is blank, or the map spacing is not
// positive. Replaces the values of g by the data the transform was given.
Transformed transformForward(Grid& g, const Treatment& t, Progress& progress);

// The wavenumber of spectrum element (a, b).
Wave waveAt(const Transformed& t, long a, long b);

// Applies every operation to g in order (a product of their factors).
void filterGrid(Grid& g, const std::vector<Operation>& ops, const Treatment& t, Progress& progress);

}  // namespace bw::wb
