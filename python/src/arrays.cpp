/*
 * Converts grids both ways between Python and the library. toGrid checks the array's shape and
 * copies values and description into a Grid; describe writes the description back, and toArray
 * hands a vector of values to numpy. One table of names serves both toGrid and describe, so a crs
 * that is read comes back under the same name. The functions touch Python objects, so callers must
 * hold the interpreter's lock.
 */
#include "arrays.h"

#include <pybind11/stl.h>

#include <limits>
#include <memory>
#include <string>

#include "brackwen/error.h"

namespace brackwen::python {

namespace {

// The names of the kinds of coordinate system, as the description gives them.
struct CrsName {
  CrsKind kind;
  const char* name;
};
constexpr CrsName kCrsNames[] = {
    {CrsKind::None, "none"},
    {CrsKind::Projected, "projected"},
    {CrsKind::Geographic, "geographic"},
};

CrsKind crsOf(const std::string& name) {
  for (const CrsName& c : kCrsNames)
    if (name == c.name) return c.kind;
  throw Error(ErrorCode::InvalidArgument, "crs is geographic, projected or none, not '" + name + "'");
}

template <class T>
void take(const py::dict& d, const char* key, T& into) {
  // An absent key and an explicit None both leave `into` as it was, so the value the caller put
  // there beforehand stands.
  if (d.contains(key) && !d[key].is_none()) into = d[key].cast<T>();
}

}  // namespace

Grid toGrid(const Values& values, const py::dict& description) {
  if (values.ndim() != 2)
    throw Error(ErrorCode::InvalidArgument,
                "a grid is a 2-D array (rows, columns), not " + std::to_string(values.ndim()) + "-D");
  // Sizes are compared while still py::ssize_t, so one beyond int is refused instead of being cut
  // by the casts below.
  constexpr auto kMost = static_cast<py::ssize_t>(std::numeric_limits<int>::max());
  const py::ssize_t rows = values.shape(0), cols = values.shape(1);
  if (rows < 2 || cols < 2 || rows > kMost || cols > kMost)
    throw Error(ErrorCode::InvalidArgument, "a grid needs at least 2 rows and 2 columns, not " + std::to_string(rows) +
                                                " by " + std::to_string(cols));
  Grid g;
  g.rows = static_cast<int>(rows);
  g.cols = static_cast<int>(cols);
  take(description, "xlo", g.xlo);
  take(description, "ylo", g.ylo);
  take(description, "dx", g.dx);
  take(description, "dy", g.dy);
  take(description, "projection", g.projection);
  take(description, "georeferenced", g.georeferenced);
  std::string crs = "none";
  take(description, "crs", crs);
  g.crs = crsOf(crs);
  if (description.contains("nodata") && !description["nodata"].is_none())
    g.nodata = description["nodata"].cast<double>();
  take(description, "units", g.units);
  take(description, "long_name", g.longName);
  take(description, "variable", g.variable);
  take(description, "history", g.history);
  take(description, "coordinate_unit", g.coordinateUnit);
  const float* data = values.data();
  // The C order of Values makes the data one contiguous run, row after row, so a single range
  // copies it.
  g.z.assign(data, data + g.size());
  for (float& v : g.z)
    if (isBlank(v)) v = std::numeric_limits<float>::quiet_NaN();
  return g;
}

py::dict describe(const Grid& g) {
  py::dict d;
  d["xlo"] = g.xlo;
  d["ylo"] = g.ylo;
  d["dx"] = g.dx;
  d["dy"] = g.dy;
  d["projection"] = g.projection;
  d["georeferenced"] = g.georeferenced;
  for (const CrsName& c : kCrsNames)
    if (c.kind == g.crs) d["crs"] = c.name;
  d["nodata"] = g.nodata ? py::cast(*g.nodata) : py::none();
  d["units"] = g.units;
  d["long_name"] = g.longName;
  d["variable"] = g.variable;
  d["history"] = g.history;
  d["coordinate_unit"] = g.coordinateUnit;
  return d;
}

py::array_t<float> toArray(std::vector<float>&& z, int rows, int cols) {
  auto owned = std::make_unique<std::vector<float>>(std::move(z));
  float* data = owned->data();
  // The unique_ptr keeps ownership until the capsule exists, so the vector is still freed if
  // making the capsule throws.
  py::capsule free(owned.get(), [](void* p) { delete static_cast<std::vector<float>*>(p); });
  static_cast<void>(owned.release());  // the capsule owns it now
  // With a base object given, numpy refers to the vector's memory and keeps the capsule alive;
  // without one pybind11 would copy the data. The size of z is not compared with rows x cols here,
  // so the caller must pass a matching shape.
  return py::array_t<float>({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)}, data, free);
}

}  // namespace brackwen::python
