// The compiled half of the Python module: the library's reading, writing,
// filtering, separation and spectrum on numpy arrays with a dict that
// describes each grid (arrays.h). The pure-Python package around it
// (python/brackwen/) builds and reads the DataArrays. The work runs without
// the interpreter's lock, so that threads filter in parallel; a progress
// callback takes the lock only while it runs.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <utility>

#include "arrays.h"
#include "brackwen/error.h"
#include "brackwen/filter.h"
#include "brackwen/geo.h"
#include "brackwen/io.h"
#include "brackwen/separate.h"
#include "brackwen/spectrum.h"
#include "brackwen/tiles.h"
#include "operations.h"

namespace brackwen::python {

namespace {

// A Python callable(fraction, stage) as the library's callback; None hears
// nothing. Holds a reference to `callable`, which must outlive the work.
ProgressCallback progressOf(const py::object& callable) {
  // An empty callback stands for None, so no call takes the lock just to do nothing.
  if (callable.is_none()) return {};
  return [&callable](double fraction, const char* stage) {
    // The work that reports progress runs with the lock released, and Python objects may not be
    // touched without it. The lock is given back when the lambda ends, also when the callable
    // raises.
    const py::gil_scoped_acquire lock;
    callable(fraction, stage);
  };
}

// The inner block ends before describe is called, because building the dict needs the lock again.
// The Grid is declared outside the block so that it outlives the unlocked part.
py::dict read(const std::string& path) {
  Grid g;
  {
    const py::gil_scoped_release unlocked;
    g = readGrid(path);
  }
  py::dict d = describe(g);
  // The values leave g here without a copy. The description was taken from g before, and rows and
  // cols are plain ints that the move does not touch.
  d["values"] = toArray(std::move(g.z), g.rows, g.cols);
  return d;
}

py::dict readHeader(const std::string& path) {
  Grid g;
  {
    const py::gil_scoped_release unlocked;
    g = readGridHeader(path);
  }
  py::dict d = describe(g);
  // The shape comes from the header's rows and cols, as there is no values array here from which
  // Python could learn it.
  d["shape"] = py::make_tuple(g.rows, g.cols);
  return d;
}

py::array_t<float> readWindow(const std::string& path, int row, int col, int rows, int cols) {
  Grid g;
  {
    const py::gil_scoped_release unlocked;
    g = readGridWindow(path, row, col, rows, cols);
  }
  // The array gets the shape of the grid that was read, not the one asked for, so it agrees with
  // the grid its values come from.
  return toArray(std::move(g.z), g.rows, g.cols);
}

void write(const Values& values, const py::dict& description, const std::string& path, const std::string& format) {
  Grid g = toGrid(values, description);
  // toGrid has to run before this line since it reads Python objects; what follows uses C++ values
  // alone. If writeGrid throws, unwinding destroys `unlocked` first, so the lock is held again by
  // the time the exception is turned into a Python one.
  const py::gil_scoped_release unlocked;
  writeGrid(g, path, outputFormat(path, format));
}

py::array_t<float> filter(const Values& values, const py::dict& description, const std::vector<Keyword>& operations,
                          bool mirror, bool mapUnits, const py::object& progress) {
  // The keywords are parsed before the grid is copied, so a misspelt one fails without the cost of
  // copying a large array.
  const std::vector<Operation> ops = operationsOf(operations);
  if (ops.empty()) throw Error(ErrorCode::InvalidArgument, "give at least one operation (for example lowpass=8000)");
  Grid g = toGrid(values, description);
  const ProgressCallback callback = progressOf(progress);
  {
    const py::gil_scoped_release unlocked;
    // Treatment takes mapUnits first and mirror second, the reverse of this function's parameters.
    // Both are bools, so a swap would compile without a word. The grid is filtered in place, and
    // its values are then moved out as the result.
    filterGrid(g, ops, Treatment{mapUnits, mirror}, callback);
  }
  return toArray(std::move(g.z), g.rows, g.cols);
}

void filterFileOf(const std::string& input, const std::string& output, const std::string& format,
                  const std::vector<Keyword>& operations, bool mirror, bool mapUnits, std::optional<std::size_t> memory,
                  const std::string& history, const py::object& progress) {
  const std::vector<Operation> ops = operationsOf(operations);
  if (ops.empty()) throw Error(ErrorCode::InvalidArgument, "give at least one operation (for example lowpass=8000)");
  const ProgressCallback callback = progressOf(progress);
  // Held to the end of the function, as no Python object is built afterwards; the callback takes
  // the lock back for each report by itself.
  const py::gil_scoped_release unlocked;
  // value_or evaluates its argument first, so defaultMemory() is called even when a limit was
  // given; the given limit still wins.
  filterFile(input, output, outputFormat(output, format), ops, Treatment{mapUnits, mirror},
             memory.value_or(defaultMemory()), callback, history);
}

py::tuple separate(const Values& values, const py::dict& description, double wavelength, bool gaussian, bool mirror,
                   bool mapUnits, const py::object& progress) {
  const Grid g = toGrid(values, description);
  const ProgressCallback callback = progressOf(progress);
  Separation s;
  {
    const py::gil_scoped_release unlocked;
    // The qualifier picks the library's function over this wrapper of the same name. Its two parts
    // come back in grids of their own, so g stays const and still supplies the shape for both
    // arrays.
    s = brackwen::separate(g, wavelength, gaussian, Treatment{mapUnits, mirror}, callback);
  }
  return py::make_tuple(toArray(std::move(s.regional.z), g.rows, g.cols),
                        toArray(std::move(s.residual.z), g.rows, g.cols));
}

py::tuple spectrum(const Values& values, const py::dict& description, const py::object& progress) {
  Grid g = toGrid(values, description);
  const ProgressCallback callback = progressOf(progress);
  std::vector<SpectrumBin> bins;
  {
    const py::gil_scoped_release unlocked;
    // The grid is given up to the transform, so a second copy of the values need not exist; g must
    // not be used after this.
    bins = radialSpectrum(std::move(g), callback);
  }
  const auto n = static_cast<py::ssize_t>(bins.size());
  py::array_t<double> k(n), power(n);
  // The element type follows the platform's long: 8 bytes on 64-bit Linux, 4 on Windows.
  py::array_t<long> count(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    const SpectrumBin& b = bins[static_cast<std::size_t>(i)];
    k.mutable_at(i) = b.k;
    power.mutable_at(i) = b.power;
    count.mutable_at(i) = b.count;
  }
  return py::make_tuple(k, power, count);
}

py::tuple lengthSpacingOf(int rows, int cols, const py::dict& description) {
  // A 2 x 2 array is the smallest toGrid accepts and serves just to carry the description; its
  // values are not filled in. The real rows and cols are set afterwards without resizing g.z, so
  // for a 100 x 200 request z still holds 4 values. Whatever is called with this g must go by its
  // shape and spacing, not its values.
  Grid g = toGrid(Values({2, 2}), description);
  g.rows = rows;
  g.cols = cols;
  const Spacing s = lengthSpacing(g, false);
  return py::make_tuple(s.dx, s.dy);
}

double gainOf(const std::vector<Keyword>& operations, bool mapUnits, int rows, int cols, const py::dict& description) {
  const std::vector<Operation> ops = operationsOf(operations);
  // Without map units the spacing counts as 1 by 1, so rows, cols and the description are not
  // looked at.
  if (!mapUnits) return continuationGain(ops, 1, 1);
  const auto [dx, dy] = lengthSpacingOf(rows, cols, description).cast<std::pair<double, double>>();
  return continuationGain(ops, dx, dy);
}

py::tuple overlap(const std::vector<Keyword>& operations, bool mapUnits, double dx, double dy) {
  // Mirroring is fixed to true, so the answer does not depend on the mirror setting that the
  // caller filters with.
  const Overlap o = tileOverlap(operationsOf(operations), Treatment{mapUnits, true}, dx, dy);
  return py::make_tuple(o.rows, o.cols);
}

// The library's one exception as the Python exception of its kind.
void translate(const Error& e) {
  // Sets the Python error and returns; it does not throw. Each listed code returns from its case,
  // so the line after the switch serves a code outside the list. Having no default lets a compiler
  // warn when a new code is left out.
  switch (e.code()) {
    case ErrorCode::InvalidArgument: PyErr_SetString(PyExc_ValueError, e.what()); return;
    case ErrorCode::ReadFailed:
    case ErrorCode::WriteFailed: PyErr_SetString(PyExc_OSError, e.what()); return;
    case ErrorCode::NoMemory: PyErr_SetString(PyExc_MemoryError, e.what()); return;
    case ErrorCode::ComputeFailed: PyErr_SetString(PyExc_RuntimeError, e.what()); return;
  }
  PyErr_SetString(PyExc_RuntimeError, e.what());
}

}  // namespace

}  // namespace brackwen::python

// The name must match the file name of the built extension, since Python looks for an init
// function made from it. The arguments below have names but no default values, so the Python side
// must pass each one, None included.
PYBIND11_MODULE(_brackwen, m) {
  namespace bp = brackwen::python;
  namespace py = pybind11;
  using py::arg;
  m.doc() = "The compiled half of brackwen: grids as numpy arrays (row 0 the southern row) and a description.";
  m.attr("__version__") = BRACKWEN_VERSION;
  // pybind11 hands the exception over by value.
  py::register_exception_translator([](std::exception_ptr p) {  // NOLINT(performance-unnecessary-value-param)
    // Rethrowing is how the type behind the exception_ptr is found. Anything other than
    // brackwen::Error leaves the lambda uncaught, and pybind11 then offers it to its other
    // translators, which keep their usual mapping.
    try {
      if (p) std::rethrow_exception(p);
    } catch (const brackwen::Error& e) {
      bp::translate(e);
    }
  });
  m.def("read", &bp::read, arg("path"),
        "The grid of the file: its description with its values (float32, rows south first, blanks NaN) under "
        "'values'. Raises OSError.");
  m.def("read_header", &bp::readHeader, arg("path"),
        "The description of the file's grid with its 'shape' (rows, cols), the values left unread. Raises OSError.");
  m.def("read_window", &bp::readWindow, arg("path"), arg("row"), arg("col"), arg("rows"), arg("cols"),
        "The values of the window from node (row, col), row 0 southern. Raises ValueError (outside the grid), "
        "OSError.");
  m.def("write", &bp::write, arg("values"), arg("description"), arg("path"), arg("format"),
        "Writes the grid whole or not at all; format '' from the extension. Raises ValueError, OSError.");
  m.def("filter", &bp::filter, arg("values"), arg("description"), arg("operations"), arg("mirror"), arg("map_units"),
        arg("progress"),
        "The filtered values (float32). operations: [(keyword, [numbers])]. Raises ValueError, RuntimeError, "
        "MemoryError.");
  m.def("filter_file", &bp::filterFileOf, arg("input"), arg("output"), arg("format"), arg("operations"), arg("mirror"),
        arg("map_units"), arg("memory"), arg("history"), arg("progress"),
        "Filters the file into the output within about `memory` bytes (None: half of what is available), in "
        "overlapping tiles when the whole transform does not fit. Raises ValueError, OSError, RuntimeError.");
  m.def("separate", &bp::separate, arg("values"), arg("description"), arg("wavelength"), arg("gaussian"), arg("mirror"),
        arg("map_units"), arg("progress"),
        "(regional, residual) values that add back to the grid. Raises as filter does.");
  m.def("spectrum", &bp::spectrum, arg("values"), arg("description"), arg("progress"),
        "The radially averaged power spectrum: arrays of wavenumber (cycles per unit of length), power, elements.");
  m.def("length_spacing", &bp::lengthSpacingOf, arg("rows"), arg("cols"), arg("description"),
        "(dx, dy) in the units of lengths: metres on the flat earth of a geographic grid. Raises ValueError.");
  m.def("continuation_gain", &bp::gainOf, arg("operations"), arg("map_units"), arg("rows"), arg("cols"),
        arg("description"),
        "The operations' gain at the grid's shortest wavelength from their continuations; above 1 down. Raises "
        "ValueError.");
  m.def("overlap", &bp::overlap, arg("operations"), arg("map_units"), arg("dx"), arg("dy"),
        "(rows, columns) of neighbours a block needs around it for the operations. Raises ValueError.");
  m.def("operation_names", &bp::operationNames, "The keywords of the operations, in the command line's order.");
}
