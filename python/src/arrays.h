// Grids between Python and the library. A grid crosses as its values, a
// 2-D array of 4-byte reals with row 0 the southern row, and a dict that
// describes it (where it lies and what the values are); the values become
// a Grid by copy and come back as an array that owns them (no copy).
//
// The description's keys, each optional: xlo, ylo (coordinates of node
// (0, 0)), dx, dy (spacing, map units), projection (well-known text), crs
// ("geographic", "projected" or "none"), georeferenced, nodata (or None),
// units, long_name, variable, history (newest first, one a line),
// coordinate_unit.
#pragma once
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

#include "brackwen/grid.h"

namespace brackwen::python {

namespace py = pybind11;

// Values as the extension takes them: C order, converted to float32.
using Values = py::array_t<float, py::array::c_style | py::array::forcecast>;

// A grid of `values` (rows x cols, at least 2 x 2) as `description` tells,
// blanks (NaN or Surfer's blank value) as NaN. Throws Error
// (InvalidArgument) for another shape or an unknown crs.
Grid toGrid(const Values& values, const py::dict& description);

// The description of g (every key above).
py::dict describe(const Grid& g);

// The values of a grid as a rows x cols array; takes them from `z`.
py::array_t<float> toArray(std::vector<float>&& z, int rows, int cols);

}  // namespace brackwen::python
