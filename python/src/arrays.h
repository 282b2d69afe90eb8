// Grids between numpy and the library: a 2-D array of 4-byte reals, row 0
// the southern row, becomes a Grid (a copy), and a grid's values come back
// as an array that owns them (no copy).
#pragma once
#include <pybind11/numpy.h>

#include <string>
#include <vector>

#include "brackwen/grid.h"

namespace brackwen::python {

namespace py = pybind11;

// Values as the extension takes them: C order, converted to float32.
using Values = py::array_t<float, py::array::c_style | py::array::forcecast>;

// Where a grid lies: the spacing and origin in map units and its CRS.
struct Placement {
  double xlo = 0, ylo = 0, dx = 1, dy = 1;
  std::string projection;      // well-known text, or empty
  bool georeferenced = false;  // the coordinates are real ones, not node numbers
};

// A grid of `values` (rows x cols, at least 2 x 2), blanks (NaN or Surfer's
// blank value) as NaN. Throws Error (InvalidArgument) for another shape.
Grid toGrid(const Values& values, const Placement& where);

// The values of a grid as a rows x cols array; takes them from `z`.
py::array_t<float> toArray(std::vector<float>&& z, int rows, int cols);

}  // namespace brackwen::python
