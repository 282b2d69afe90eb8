// Filtering a grid in the wavenumber domain: the operations' factors
// multiplied together and applied to the grid's spectrum in one pass.
//
// On the way the best-fit plane is removed (with mirror edges), the blanks
// are filled (by the smoothest surface through the data around them, whose
// curvature changes least), the grid is extended and transformed; after the operations it
// is transformed back, cut back to the grid, its blanks made blank again and
// (after operations that keep the zero wavenumber) its plane put back.
//
// The transform works in double precision; the grid is kept as 4-byte
// reals, which hold any survey's values to far better than its accuracy.
#pragma once
#include <vector>

#include "brackwen/error.h"
#include "brackwen/grid.h"
#include "brackwen/operations.h"
#include "brackwen/progress.h"

namespace brackwen {

// What is done at the grid's edges, and the units of the operations.
struct Treatment {
  bool mapUnits = true;  // lengths in the units of the grid's coordinates; else in grid intervals
  bool mirror = true;    // plane removed, mirror extension, taper; else the grid transformed as it is
  int threads = 0;       // threads to work on; 0: as many as the process may run on (fewer for small grids)
};

// Applies every operation to g in order, lengths in map units (metres on the
// flat earth of a geographic grid: geo.h) or grid intervals. Changes g.z to
// the result, blanks where g had them. Throws Error: InvalidArgument when the
// map spacing is not positive or a wavelength is below two cells (facts.h),
// ComputeFailed when every node is blank or the result does not fit
// 4-byte reals, NoMemory when the transform does not fit.
void filterGrid(Grid& g, const std::vector<Operation>& ops, const Treatment& t, const ProgressCallback& progress = {});

}  // namespace brackwen
