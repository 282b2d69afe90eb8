#include "arrays.h"

#include <limits>
#include <memory>

#include "brackwen/error.h"

namespace brackwen::python {

Grid toGrid(const Values& values, const Placement& where) {
  if (values.ndim() != 2)
    throw Error(ErrorCode::InvalidArgument,
                "a grid is a 2-D array (rows, columns), not " + std::to_string(values.ndim()) + "-D");
  constexpr auto kMost = static_cast<py::ssize_t>(std::numeric_limits<int>::max());
  const py::ssize_t rows = values.shape(0), cols = values.shape(1);
  if (rows < 2 || cols < 2 || rows > kMost || cols > kMost)
    throw Error(ErrorCode::InvalidArgument, "a grid needs at least 2 rows and 2 columns, not " + std::to_string(rows) +
                                                " by " + std::to_string(cols));
  Grid g;
  g.rows = static_cast<int>(rows);
  g.cols = static_cast<int>(cols);
  g.xlo = where.xlo;
  g.ylo = where.ylo;
  g.dx = where.dx;
  g.dy = where.dy;
  g.projection = where.projection;
  g.georeferenced = where.georeferenced;
  const float* data = values.data();
  g.z.assign(data, data + g.size());
  for (float& v : g.z)
    if (isBlank(v)) v = std::numeric_limits<float>::quiet_NaN();
  return g;
}

py::array_t<float> toArray(std::vector<float>&& z, int rows, int cols) {
  auto owned = std::make_unique<std::vector<float>>(std::move(z));
  float* data = owned->data();
  py::capsule free(owned.get(), [](void* p) { delete static_cast<std::vector<float>*>(p); });
  static_cast<void>(owned.release());  // the capsule owns it now
  return py::array_t<float>({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)}, data, free);
}

}  // namespace brackwen::python
